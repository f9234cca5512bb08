#include "view/box_editor.h"

#include <algorithm>
#include <cstdlib>

#include "view/frame_drawing.h"
#include "view/position_fields.h"
#include "view/view_scroll.h"
#include "view/view_session.h"

namespace velmora {

namespace {

cv::Point limited_to(cv::Point point, cv::Size image) {
    return {std::clamp(point.x, 0, image.width - 1), std::clamp(point.y, 0, image.height - 1)};
}

// The wheel turn carried in the upper half of the event flags, as cv::getMouseWheelDelta
// reads it.
int wheel_delta(int flags) {
    return flags >> 16;
}

}  // namespace

const EditTarget& BoxEditor::target() const {
    const EditTarget* track = track_target_;
    return ws_.interpolation.interpolation_mode && track ? *track : frame_target_;
}

void BoxEditor::handle_pointer(const ViewEvent& event) {
    const cv::Size image = ws_.media.current_image.size();
    if (image.empty()) return;
    const cv::Point window = limited_to({event.x, event.y}, image);
    // Zoomed in, the window shows only part of the image: a point dragged past that part must
    // still fall on the image.
    const cv::Point point =
        limited_to(window + cv::Point(ws_.view.scroll_x, ws_.view.scroll_y), image);
    switch (event.kind) {
        case pointer::kMove:
            if (event.ctrl) {
                ctrl_move(window, point);
            } else {
                move(point, event.shift);
            }
            break;
        case pointer::kLeftDown:
            left_press(event, window, point);
            break;
        case pointer::kLeftUp:
            left_release(event, window, point);
            break;
        case pointer::kRightDown:
            right_press(event, point);
            break;
        case pointer::kRightUp:
            end_box_drag();
            break;
        case pointer::kLeftDoubleClick:
            double_click(event, point);
            break;
        case pointer::kWheel:
            wheel(event, window);
            break;
        default:
            break;
    }
    show_position(ws_.view, ws_.panel, point);
}

void BoxEditor::move(cv::Point point, bool shift) {
    InteractionState& state = ws_.interaction;
    if (point == state.last_point) return;
    state.last_point = point;
    if (state.box_drag_active) {
        show_rectangle(ws_.view, ws_.panel,
                       target().preview(ws_, static_cast<GrabCode>(state.grab), state.grabbed_box,
                                        state.press_point, point));
    } else {
        draw_hover(ws_, point, shift);
    }
}

void BoxEditor::ctrl_move(cv::Point window, cv::Point point) {
    InteractionState& state = ws_.interaction;
    if (window == state.last_window_point) return;
    state.last_window_point = window;
    if (state.scroll_drag_active) {
        follow_scroll_drag(window);
    } else {
        draw_hover(ws_, point, false);
    }
}

void BoxEditor::follow_scroll_drag(cv::Point window) {
    const InteractionState& state = ws_.interaction;
    if (drag_scroll(ws_.view, ws_.media.current_image.size(), state.scroll_drag_start,
                    state.scroll_start, window)) {
        draw_frame(ws_, ws_.media.current_frame, false);
    }
}

void BoxEditor::left_press(const ViewEvent& event, cv::Point window, cv::Point point) {
    InteractionState& state = ws_.interaction;
    if (event.ctrl) {
        state.scroll_drag_active = true;
        state.scroll_drag_start = window;
        state.scroll_start = {ws_.view.scroll_x, ws_.view.scroll_y};
    } else if (!event.shift) {
        state.box_drag_active = true;
        state.grab = kGrabNone;
        state.grabbed_box = -1;
        state.shift_noted = false;
    } else {
        const Hit hit = target().grab(ws_, point);
        state.grab = hit.grab;
        state.grabbed_box = hit.box;
        state.box_drag_active = hit.grab != kGrabNone;
        state.shift_noted = true;
    }
    state.press_point = point;
    state.last_point = point;
    state.press_frame = event.frame;
}

void BoxEditor::left_release(const ViewEvent& event, cv::Point window, cv::Point point) {
    InteractionState& state = ws_.interaction;
    if (event.ctrl && state.scroll_drag_active) {
        follow_scroll_drag(window);
    } else if (state.box_drag_active && state.grab != kGrabNone && point == state.press_point) {
        // A Shift-press released where it was pressed (as the first click of a Shift+double-
        // click is) moved nothing: the box stays exactly as it was.
        draw_hover(ws_, point, event.shift);
    } else if (state.box_drag_active) {
        state.box_drag_active = false;
        state.last_point = point;
        // A drag whose frame changed under it (or whose release waited while another frame
        // was loaded) belongs to a picture no longer shown: nothing is committed.
        if (event.frame == state.press_frame && event.frame == ws_.media.current_frame) {
            const int m = ws_.config.min_object_size;
            const cv::Point span = point - state.press_point;
            if (state.grab == kGrabNone && (std::abs(span.x) >= m || std::abs(span.y) >= m)) {
                ws_.document.selection().clear();
            }
            show_rectangle(ws_.view, ws_.panel,
                           target().commit(ws_, static_cast<GrabCode>(state.grab),
                                           state.grabbed_box, state.press_point, point));
        }
    } else {
        draw_hover(ws_, point, event.shift);
    }
    state.scroll_drag_active = false;
    state.scroll_start = {ws_.view.scroll_x, ws_.view.scroll_y};
    end_box_drag();
}

void BoxEditor::right_press(const ViewEvent& event, cv::Point point) {
    target().right_press(ws_, point, event.shift);
    end_box_drag();
}

void BoxEditor::double_click(const ViewEvent& event, cv::Point point) {
    if (event.frame == ws_.interaction.press_frame && event.frame == ws_.media.current_frame) {
        target().double_click(ws_, point, event.shift);
    }
    end_box_drag();
}

void BoxEditor::wheel(const ViewEvent& event, cv::Point window) {
    const int delta = wheel_delta(event.flags);
    if (!event.ctrl || delta == 0) return;
    const int zoom = ws_.view.zoom + (delta > 0 ? 1 : -1);
    if (zoom_at(ws_.view, ws_.media.current_image.size(), zoom, window)) {
        draw_frame(ws_, ws_.media.current_frame, false);
    }
}

void BoxEditor::end_box_drag() {
    InteractionState& state = ws_.interaction;
    state.grab = kGrabNone;
    state.grabbed_box = -1;
    state.box_drag_active = false;
}

}  // namespace velmora
