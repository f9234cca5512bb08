#pragma once

#include <opencv2/core/types.hpp>

#include "annotation/gt_box.h"
#include "view/grab_code.h"

namespace velmora {

struct ViewSession;

// Ends a box drag on the current frame that went from `press` to `release` and returns the
// dragged rectangle. A new box (grab 0) is created, with sides raised to the minimum object
// size, unless both sides are below it; Single Object clears the frame first, and the box is
// labelled by the label mode. A grabbed box `box` takes the rectangle (keeping its stored
// ratio under Fixed AspectRatio). Then the title is refreshed and the frame redrawn.
BoxRect commit_drag(ViewSession& ws, GrabCode grab, int box, cv::Point press, cv::Point release);

}  // namespace velmora
