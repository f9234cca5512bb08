#pragma once

#include <atomic>

#include <opencv2/core/types.hpp>

#include "view/box_layer.h"
#include "view/canvas.h"

namespace velmora {

// How the current frame is shown in the image window.
struct ViewState {
    Canvas canvas;       // the frame with its boxes drawn, re-made before every drawing
    BoxLayer box_layer;  // the last boxes drawn, laid over the canvas when drawn again
    int zoom = 1;
    int zoom_min = 1;
    int zoom_max = 4;
    int scroll_x = 0;  // image column shown at the window's left edge when zoomed
    int scroll_y = 0;
    cv::Point last_pointer{-1, -1};            // shown-window pixels; the zoom anchor
    cv::Point last_shown_position{-1, -1};     // last value written to the pointer field
    cv::Rect last_shown_rect{-1, -1, -1, -1};  // last value written to the rectangle field
    // Set while a hover or preview drawing runs; a second one of the same kind does not start.
    std::atomic<bool> hover_drawing{false};
    std::atomic<bool> preview_drawing{false};
    bool panel_topmost = false;  // the panel was made topmost over a maximized image window
    // The frame shown lies before the one shown until it was loaded: frames are read ahead
    // backward.
    bool stepped_back = false;
};

}  // namespace velmora
