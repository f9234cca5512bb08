#pragma once

#include <opencv2/core/types.hpp>

#include "annotation/gt_box.h"
#include "view/hit_test.h"

namespace velmora {

struct ViewSession;

// What the pointer gestures of the image window change: the boxes of the current frame, or in
// interpolation mode the interpolated track. The box editor keeps the gesture state (drags,
// scroll, Shift) and hands each step that touches annotations to the target in use. Every
// call runs on the view worker with the view lock held; points are image points.
class EditTarget {
  public:
    virtual ~EditTarget() = default;

    // What a Shift+left press at `point` grabs; grab 0 starts no drag.
    virtual Hit grab(ViewSession& ws, cv::Point point) const = 0;
    // A pointer movement during a box drag: draws the dragged rectangle and returns it.
    virtual BoxRect preview(ViewSession& ws, GrabCode grab, int box, cv::Point press,
                            cv::Point current) const = 0;
    // The left release of a box drag on the frame it began on: stores the result and
    // returns the rectangle.
    virtual BoxRect commit(ViewSession& ws, GrabCode grab, int box, cv::Point press,
                           cv::Point release) const = 0;
    // A right press: cancels or deletes.
    virtual void right_press(ViewSession& ws, cv::Point point, bool shift) const = 0;
    // A left double-click on the frame of the preceding press: selects, or with Shift edits.
    virtual void double_click(ViewSession& ws, cv::Point point, bool shift) const = 0;
};

}  // namespace velmora
