#pragma once

#include <QSlider>

namespace velmora::qt {

// The frame slider: horizontal, with the navigation keys of the frame slider (Left and Up one
// frame back, Right and Down one forward, Page Up a page back, Page Down a page forward, Home
// and End to the ends). Other keys go on to the panel.
class FrameSlider : public QSlider {
    Q_OBJECT
  public:
    explicit FrameSlider(QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velmora::qt
