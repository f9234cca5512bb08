#pragma once

#include <vector>

#include "annotation/frame_gt.h"

namespace velmora {

// The ground truth of the whole opened media: one FrameGt per frame, indexed by frame number.
class GtSequence {
  public:
    std::vector<FrameGt> frames;

    int size() const { return static_cast<int>(frames.size()); }
    bool contains(int frame) const { return frame >= 0 && frame < size(); }
    FrameGt& operator[](int frame) { return frames[frame]; }
    const FrameGt& operator[](int frame) const { return frames[frame]; }

    // New entries are default frames; surplus entries are dropped.
    void resize(int frame_count) { frames.resize(frame_count > 0 ? frame_count : 0); }
    void clear() { frames.clear(); }
    bool valid_range(int first, int last) const {
        return first >= 0 && first <= last && last < size();
    }
    // Keeps frames first..last, which become frames 0..last - first; the others are dropped.
    // False, and nothing changes, unless the range is valid.
    bool keep_range(int first, int last);

    bool any_box() const;
    bool any_dirty() const;
};

}  // namespace velmora
