#include "annotation/gt_sequence.h"

#include <algorithm>

namespace velmora {

bool GtSequence::any_box() const {
    return std::any_of(frames.begin(), frames.end(),
                       [](const FrameGt& frame) { return !frame.empty(); });
}

bool GtSequence::any_dirty() const {
    return std::any_of(frames.begin(), frames.end(),
                       [](const FrameGt& frame) { return frame.dirty(); });
}

}  // namespace velmora
