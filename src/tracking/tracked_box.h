#pragma once

#include <opencv2/core/types.hpp>

#include "annotation/gt_box.h"

namespace velmora {

// The panel's size rules for tracked boxes.
struct TrackedBoxRules {
    bool fixed_scale = false;         // keep the previous size, move the centre only
    bool fixed_aspect_ratio = false;  // keep the area, impose `aspect`; ignored with fixed_scale
    double aspect = 0.0;              // w / h the previous box keeps; <= 0 takes its own w / h
    int min_object_size = 10;         // smallest side a re-shaped box gets
};

// The box a tracker result `tracked` becomes on the next frame, given the box `previous` it was
// tracked from: the rules applied in double precision, then each value rounded to the nearest
// integer, ties to even. A side may come out 0 or less; such a result is not a box.
BoxRect tracked_box(const cv::Rect2f& tracked, const BoxRect& previous,
                    const TrackedBoxRules& rules);

}  // namespace velmora
