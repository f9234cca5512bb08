#pragma once

#include <opencv2/core/types.hpp>

#include "annotation/gt_box.h"
#include "view/drag_geometry.h"
#include "view/hit_test.h"

namespace velmora {

struct ViewSession;

// The hit test and drag geometry on a frame of the workspace or on its interpolated track,
// with its tolerance, minimum object size and the Fixed Scale / Fixed AspectRatio choices.
DragRules drag_rules(const ViewSession& ws);
// Nothing is hit on a frame outside the media.
Hit hit_test(const ViewSession& ws, int frame, cv::Point point);
// `box` -1 (or grab 0, or an index the frame does not have) drags a new box.
BoxRect drag_rect(const ViewSession& ws, int frame, GrabCode grab, int box, cv::Point press,
                  cv::Point current);

// The same on the interpolated track's box of the current frame (there is none outside the
// run of its keyframes): a hit reports box 0; a drag without that box or with grab 0 is a
// new rectangle.
Hit hit_test_track(const ViewSession& ws, cv::Point point);
BoxRect drag_rect_track(const ViewSession& ws, GrabCode grab, cv::Point press, cv::Point current);

}  // namespace velmora
