#pragma once

#include "view/edit_target.h"

namespace velmora {

// The pointer gestures on the boxes of the current frame (outside interpolation mode): a
// Shift+press grabs a box part by the hit test, a release commits the drag, a right press
// cancels the newest box or with Shift deletes a box, a selected trajectory or the frame's
// boxes, a double-click selects a trajectory or with Shift edits a box's label and ID.
class FrameEditTarget : public EditTarget {
  public:
    Hit grab(ViewSession& ws, cv::Point point) const override;
    BoxRect preview(ViewSession& ws, GrabCode grab, int box, cv::Point press,
                    cv::Point current) const override;
    BoxRect commit(ViewSession& ws, GrabCode grab, int box, cv::Point press,
                   cv::Point release) const override;
    void right_press(ViewSession& ws, cv::Point point, bool shift) const override;
    void double_click(ViewSession& ws, cv::Point point, bool shift) const override;
};

}  // namespace velmora
