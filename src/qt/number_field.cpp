#include "number_field.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace velmora::qt {

NumberField::NumberField(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
}

void NumberField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            emit number_entered(text());
            return;
        case Qt::Key_Escape:
            event->accept();
            emit typing_cancelled();
            return;
        default:
            QLineEdit::keyPressEvent(event);
    }
}

// A click places the cursor after the focus came in: the selection waits for it.
void NumberField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
}

void NumberField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit typing_abandoned();
}

}  // namespace velmora::qt
