#include "status_label.h"

#include <QResizeEvent>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

namespace velmora::qt {

namespace {

// `text` broken at word boundaries into lines of at most `width` pixels; past `max_lines` the
// last line ends in "...".
QString wrapped(const QString& text, const QFont& font, int width, int max_lines) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == max_lines - 1) {
            const QFontMetrics metrics(font);
            lines.append(metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines.join('\n');
}

}  // namespace

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);  // the lines are broken here, to a fixed number of them
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setIndent(3);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusLabel::show_text(const QString& text) {
    // A message of several lines is shown as one running text.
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
            kLines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin()};
}

void StatusLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit_text();
}

void StatusLabel::fit_text() {
    const int width = std::max(contentsRect().width() - 2 * margin() - indent(), 1);
    const QString shown = wrapped(full_text_, font(), width, kLines);
    if (shown != text()) setText(shown);
}

}  // namespace velmora::qt
