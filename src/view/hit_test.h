#pragma once

#include <optional>

#include <opencv2/core/types.hpp>

#include "annotation/frame_gt.h"
#include "view/grab_code.h"

namespace velmora {

// What lies under an image point: the grabbed part and the index of its box.
struct Hit {
    GrabCode grab = kGrabNone;
    int box = -1;  // -1 when nothing is hit
    friend bool operator==(const Hit&, const Hit&) = default;
};

// The box of `frame` under `point` and the part of it grabbed. An edge within `tolerance`
// pixels wins over the inside of a box; the nearest edge wins, and of equally near boxes the
// later one. Near a corner the edge becomes that corner.
Hit hit_test(const FrameGt& frame, cv::Point point, int tolerance);

// The same rules on the single box of an interpolated track; a hit reports box 0. No box
// (the track has none on this frame) hits nothing.
Hit hit_test_track(const std::optional<BoxRect>& box, cv::Point point, int tolerance);

}  // namespace velmora
