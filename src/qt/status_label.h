#pragma once

#include <QLabel>

namespace velmora::qt {

// The panel's status line: a few lines of wrapped text that never widen the panel or change
// its height. A text longer than the lines ends in "..."; the whole text is in the tooltip.
class StatusLabel : public QLabel {
    Q_OBJECT
  public:
    // Enough for the longest hint the panel gives to be read whole in the narrow panel.
    static constexpr int kLines = 3;

    explicit StatusLabel(QWidget* parent);

    void show_text(const QString& text);
    // The text as given, not shortened.
    const QString& full_text() const { return full_text_; }

    // kLines high, and as narrow as allowed: the other controls set the panel's width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit_text();

    QString full_text_;
};

}  // namespace velmora::qt
