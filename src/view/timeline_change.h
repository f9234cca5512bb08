#pragma once

#include <vector>

namespace velmora {

// A change of what the timeline shows of the annotation: either the marks of every frame anew
// (`restart`: `marks[i]` is frame i's, `frames` is empty) or the marks of some frames
// (`frames[k]` now shows `marks[k]`). Marks are those of timeline_mark.
struct TimelineChange {
    bool restart = false;
    std::vector<int> frames;
    std::vector<int> marks;
};

}  // namespace velmora
