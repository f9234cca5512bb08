#pragma once

#include <opencv2/core/types.hpp>

namespace velmora {

// The pointer gesture in progress in the image window.
struct InteractionState {
    int hit_tolerance = 7;  // pixels around an edge that still grab it
    bool box_drag_active = false;
    int grab = 0;          // what the drag holds; 0 while a new box is drawn
    int grabbed_box = -1;  // -1 for a new box
    cv::Point press_point{-1, -1};
    cv::Point last_point{-1, -1};
    int press_frame = -1;
    bool scroll_drag_active = false;
    cv::Point scroll_drag_start{0, 0};  // shown-window point of the Ctrl press
    cv::Point scroll_start{0, 0};       // scroll position at that press
    cv::Point last_window_point{-1, -1};
    bool shift_noted = false;  // the Shift highlight is drawn; auto-repeat does not redraw
};

}  // namespace velmora
