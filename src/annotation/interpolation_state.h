#pragma once

#include <optional>
#include <string>
#include <vector>

#include "annotation/gt_box.h"

namespace velmora {

// One hand-drawn key box of the interpolated track.
struct Keyframe {
    int frame = -1;
    BoxRect rect;
    double ratio = 0.0;  // w / h when the keyframe was stored
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// The object being interpolated between Begin and End Interpolate: its label, ID and
// difficult flag, the key boxes the user drew, and one box per frame from the first to the
// last keyframe, each side moving linearly between consecutive keyframes.
struct InterpolationState {
    bool interpolation_mode = false;
    std::string label;
    int id = -1;
    bool difficult = false;
    std::vector<Keyframe> keyframes;          // sorted by frame, at most one per frame
    std::vector<int> interpolated_frames;     // consecutive, first to last keyframe
    std::vector<BoxRect> interpolated_boxes;  // parallel to interpolated_frames

    // A new track with no label, no ID and no keyframe; interpolation mode on.
    void begin();
    // Stores `rect` as the keyframe of `frame`, replacing one already there and keeping the
    // keyframes sorted. False, and nothing stored, when a side is not positive.
    bool set_keyframe(int frame, const BoxRect& rect);
    // Removes the keyframe of `frame`; false when there is none.
    bool remove_keyframe(int frame);
    // Rebuilds the interpolated boxes from the keyframes: x, y, w and h each move linearly
    // between consecutive keyframes and are rounded half up; keyframe boxes are reproduced.
    void recompute();

    // The keyframe of `frame`, or null.
    const Keyframe* keyframe_at(int frame) const;
    // The interpolated box of `frame`; none outside the keyframes' run.
    std::optional<BoxRect> box_at(int frame) const;
    // Neither a label nor an ID has been given yet.
    bool unnamed() const { return label.empty() && id < 0; }
};

}  // namespace velmora
