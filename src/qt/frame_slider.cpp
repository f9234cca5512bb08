#include "frame_slider.h"

#include <QKeyEvent>

#include "key_mapping.h"
#include "view/frame_navigation.h"

namespace velmora::qt {

FrameSlider::FrameSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void FrameSlider::keyPressEvent(QKeyEvent* event) {
    ControlState state;
    state.slider_min = minimum();
    state.slider_max = maximum();
    state.slider_position = value();
    state.slider_page = pageStep();
    const std::optional<int> target = slider_position_for_key(state, key_code_of(*event));
    // An ignored event travels on to the parent widget, which is how Ctrl combinations get past
    // the slider.
    if (!target || event->modifiers().testFlag(Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    setValue(*target);
    event->accept();
}

}  // namespace velmora::qt
