#pragma once

#include <QLineEdit>

namespace velmora::qt {

// A field that shows a number and takes a typed one: only digits can be typed, and the shown
// number is selected on entering the field, so typing replaces it. Enter hands the typed text
// on, Escape cancels the typing, leaving the field gives it up. Neither key goes on to the
// panel, where Enter would press the default button and Escape close the panel.
class NumberField : public QLineEdit {
    Q_OBJECT
  public:
    explicit NumberField(QWidget* parent);

  signals:
    void number_entered(const QString& text);
    void typing_cancelled();
    void typing_abandoned();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace velmora::qt
