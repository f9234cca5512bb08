#include "gt/loaded_boxes.h"

namespace velmora {

namespace {

void append_loaded(FrameGt& frame, GtBox&& box, bool normalized) {
    frame.append_copy(std::move(box), 0.0, normalized, -1);
}

}  // namespace

void LoadedBoxes::add(int frame, GtBox&& box) {
    frames_.push_back(frame);
    boxes_.push_back(std::move(box));
}

void LoadedBoxes::replace_sequence_boxes(GtSequence& sequence, bool normalized) {
    std::vector<int> counts(sequence.size(), 0);
    for (int frame : frames_)
        ++counts[frame];
    for (int i = 0; i < sequence.size(); ++i) {
        sequence[i].clear_boxes();
        sequence[i].reserve(counts[i]);
    }
    for (std::size_t k = 0; k < boxes_.size(); ++k) {
        append_loaded(sequence[frames_[k]], std::move(boxes_[k]), normalized);
    }
    for (FrameGt& frame : sequence.frames)
        frame.set_normalized(normalized && !frame.empty());
    frames_.clear();
    boxes_.clear();
}

void replace_frame_boxes(FrameGt& frame, std::vector<GtBox>&& boxes, bool normalized) {
    frame.clear_boxes();
    frame.set_normalized(normalized);
    frame.reserve(static_cast<int>(boxes.size()));
    for (GtBox& box : boxes)
        append_loaded(frame, std::move(box), normalized);
}

FrameIndexByName index_image_names(const std::vector<std::string>& image_names) {
    FrameIndexByName index;
    index.reserve(image_names.size());
    for (std::size_t i = 0; i < image_names.size(); ++i) {
        index.emplace(image_names[i], static_cast<int>(i));
    }
    return index;
}

}  // namespace velmora
