#pragma once

#include <string>
#include <vector>

#include "annotation/gt_box.h"

namespace velmora {

// One hand-drawn key box of the interpolated track.
struct Keyframe {
    int frame = -1;
    BoxRect rect;
    double ratio = 0.0;  // w / h when the keyframe was stored
};

// The object being interpolated between Begin and End Interpolate.
struct InterpolationState {
    bool interpolation_mode = false;
    std::string label;
    int id = -1;
    bool difficult = false;
    std::vector<Keyframe> keyframes;          // sorted by frame, at most one per frame
    std::vector<int> interpolated_frames;     // consecutive, first to last keyframe
    std::vector<BoxRect> interpolated_boxes;  // parallel to interpolated_frames
};

}  // namespace velmora
