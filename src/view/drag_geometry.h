#pragma once

#include <optional>

#include <opencv2/core/types.hpp>

#include "annotation/gt_box.h"
#include "view/grab_code.h"

namespace velmora {

// The panel choices and configuration that shape a dragged rectangle.
struct DragRules {
    int min_object_size = 10;  // a resized side never falls below this
    bool fixed_scale = false;  // every grab moves the box
    bool fixed_aspect_ratio = false;
};

// A box as it was when the drag began.
struct GrabbedBox {
    BoxRect rect;
    double aspect = 1.0;  // width / height that Fixed AspectRatio keeps
};

// The rectangle a drag from `press` to `current` gives. Without a box (or with grab 0) it is a
// new box spanning both points, each counted in; otherwise the grabbed part of `box` follows
// the pointer, one pixel further than the plain difference for a resize.
BoxRect drag_rect(GrabCode grab, const std::optional<GrabbedBox>& box, cv::Point press,
                  cv::Point current, const DragRules& rules);

// The same for the box of an interpolated track: plain differences everywhere (a new
// rectangle spans |current - press|), and the ratio kept is the box's own width / height.
BoxRect drag_rect_track(GrabCode grab, const std::optional<BoxRect>& box, cv::Point press,
                        cv::Point current, const DragRules& rules);

}  // namespace velmora
