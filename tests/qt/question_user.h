#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <vector>

namespace velmora::testing {

// The user in front of the panel: answers every question box with a click on `button` (a
// message box without that button is closed with OK) and remembers what was asked.
class QuestionUser : public QObject {
  public:
    explicit QuestionUser(QMessageBox::StandardButton button) : button_(button) {
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start(20);
    }

    const std::vector<QString>& questions() const { return questions_; }

  private:
    void step() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered_) return;
        questions_.push_back(box->text());
        answered_ = box;
        QAbstractButton* button = box->button(button_);
        if (!button) button = box->button(QMessageBox::Ok);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QMessageBox::StandardButton button_;
    QTimer timer_;
    QMessageBox* answered_ = nullptr;
    std::vector<QString> questions_;
};

}  // namespace velmora::testing
