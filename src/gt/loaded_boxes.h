#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "annotation/gt_sequence.h"

namespace velmora {

// Boxes a merged-file loader has read, kept apart from the annotation until the whole file
// has been read, so that a failing file changes nothing.
class LoadedBoxes {
  public:
    void add(int frame, GtBox&& box);
    // Empties every frame and appends each box to its frame in reading order. With
    // `normalized` boxes a frame is marked normalized exactly when it received boxes; with
    // pixel boxes no frame stays marked normalized.
    void replace_sequence_boxes(GtSequence& sequence, bool normalized);

  private:
    struct Entry {
        int frame;
        GtBox box;
    };
    // Fixed-size chunks: growing never moves the boxes already read.
    std::vector<std::vector<Entry>> chunks_;
};

// Replaces the boxes of one frame with `boxes`, marking the frame `normalized` or not.
void replace_frame_boxes(FrameGt& frame, std::vector<GtBox>&& boxes, bool normalized);

// Frame index of each image name; a repeated name keeps its first index.
using FrameIndexByName = std::unordered_map<std::string_view, int>;
FrameIndexByName index_image_names(const std::vector<std::string>& image_names);

}  // namespace velmora
