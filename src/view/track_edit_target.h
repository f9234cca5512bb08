#pragma once

#include "view/edit_target.h"

namespace velmora {

// The pointer gestures in interpolation mode, on the interpolated track instead of the
// frame's boxes: a drag draws the track's box on the current frame or, with Shift, moves or
// resizes it, and the result becomes that frame's keyframe (the first one names the track
// by the label mode); a right press removes the frame's keyframe; Shift+double-click on the
// track's box edits the track's label, ID and difficult flag.
class TrackEditTarget : public EditTarget {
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
