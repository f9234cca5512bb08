#pragma once

#include "annotation/gt_sequence.h"

namespace velmora {

// 25 frames; "car" 4 on frames 7..12 and 14..20 (a gap at 13), "person" 1 on 5..22.
inline GtSequence two_objects() {
    GtSequence sequence;
    sequence.resize(25);
    for (int f = 5; f <= 22; ++f)
        sequence[f].append_box(1, 0, -1, {0, 0, 10, 10}, "person");
    for (int f = 7; f <= 20; ++f) {
        if (f != 13) sequence[f].append_box(4, 0, -1, {20, 0, 10, 10}, "car");
    }
    for (FrameGt& frame : sequence.frames)
        frame.mark_clean();
    return sequence;
}

}  // namespace velmora
