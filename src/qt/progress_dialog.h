#pragma once

#include <QDialog>

class QProgressBar;

namespace velmora::qt {

// A modal box that shows how far a piece of work got, with a Cancel button when the work can
// stop early. It never shows itself: its owner decides when it comes up.
class ProgressDialog : public QDialog {
    Q_OBJECT
  public:
    ProgressDialog(const QString& text, bool cancellable, QWidget* parent);

    // Shows `done` of `total` steps; a total of 0 or less only shows that work goes on.
    void set_progress(long long done, long long total);
    bool was_canceled() const { return canceled_; }

  public slots:
    // Cancel, Escape and the close box stop cancellable work; other work cannot be left.
    void reject() override;

  private:
    QProgressBar* bar_;
    bool cancellable_;
    bool canceled_ = false;
};

}  // namespace velmora::qt
