#include "view/timeline_mark.h"

namespace velmora {

namespace {

int mark_of_id(int id) {
    return id >= 0 ? id : kNoIdMark;
}

}  // namespace

int timeline_mark(const FrameGt& frame) {
    MarkTally tally;
    return timeline_mark(frame, tally);
}

int timeline_mark(const FrameGt& frame, MarkTally& tally) {
    const std::vector<GtBox>& boxes = frame.boxes();
    if (boxes.empty()) return kNoTick;
    const int first = mark_of_id(boxes.front().id);
    bool one_mark = true;
    for (const GtBox& box : boxes)
        one_mark = one_mark && mark_of_id(box.id) == first;
    if (one_mark) return first;  // the usual frame: no tally needed
    tally.clear();
    for (const GtBox& box : boxes)
        tally.add(mark_of_id(box.id));
    return tally.prevailing(kNoTick);
}

}  // namespace velmora
