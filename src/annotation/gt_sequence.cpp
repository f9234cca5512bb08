/*
 * Trims the frame list to a range and scans it for frames that hold boxes or are dirty.
 */
#include "annotation/gt_sequence.h"

#include <algorithm>

namespace velmora {

bool GtSequence::keep_range(int first, int last) {
    if (!valid_range(first, last)) return false;
    // The tail goes first, because erasing the front would shift `last`: of 10 frames, 2..5 leaves
    // 4.
    frames.erase(frames.begin() + last + 1, frames.end());
    frames.erase(frames.begin(), frames.begin() + first);
    return true;
}

bool GtSequence::any_box() const {
    return std::any_of(frames.begin(), frames.end(),
                       [](const FrameGt& frame) { return !frame.empty(); });
}

bool GtSequence::any_dirty() const {
    return std::any_of(frames.begin(), frames.end(),
                       [](const FrameGt& frame) { return frame.dirty(); });
}

}  // namespace velmora
