#pragma once

#include <QLabel>

namespace velmora::qt {

// The panel's status line: one line of text that never widens the panel. A text longer than
// the line ends in "..."; the whole text is in the tooltip.
class StatusLabel : public QLabel {
    Q_OBJECT
  public:
    explicit StatusLabel(QWidget* parent);

    void show_text(const QString& text);
    // The text as given, not shortened.
    const QString& full_text() const { return full_text_; }

    // One line high, and as narrow as allowed: the other controls set the panel's width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit_text();

    QString full_text_;
};

}  // namespace velmora::qt
