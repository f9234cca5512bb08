#pragma once

#include <limits>

#include "annotation/frame_gt.h"
#include "view/mark_tally.h"

namespace velmora {

// What the timeline shows of one frame, as one number: kNoTick for a frame without boxes,
// else the ID whose colour its tick takes (ColorGenerator::color_for, so kNoIdMark gives the
// default box colour).
inline constexpr int kNoTick = std::numeric_limits<int>::min();
inline constexpr int kNoIdMark = -1;

// The mark of `frame`: the ID most of its boxes have, every negative ID counted as kNoIdMark;
// of IDs equally frequent, the one whose first box is drawn first.
int timeline_mark(const FrameGt& frame);
// The same, counting in `tally` (cleared first), which keeps its storage for the next frame.
int timeline_mark(const FrameGt& frame, MarkTally& tally);

}  // namespace velmora
