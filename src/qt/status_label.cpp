#include "status_label.h"

#include <QResizeEvent>

#include <algorithm>

namespace velmora::qt {

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setIndent(3);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusLabel::show_text(const QString& text) {
    // A message of several lines is shown on the one line.
    full_text_ = QString(text).replace('\n', ' ');
    setToolTip(full_text_);
    setAccessibleDescription(full_text_);
    fit_text();
}

QSize StatusLabel::sizeHint() const {
    return minimumSizeHint();
}

QSize StatusLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom() + 2 * margin()};
}

void StatusLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit_text();
}

void StatusLabel::fit_text() {
    const int width = contentsRect().width() - 2 * margin() - indent();
    const QString shown = fontMetrics().elidedText(full_text_, Qt::ElideRight, std::max(width, 0));
    if (shown != text()) setText(shown);
}

}  // namespace velmora::qt
