/*
 * Gathers boxes while a file is being read and then moves them into their frames, or fills one
 * frame straight from a vector. LoadedBoxes::add() only stores; replace_sequence_boxes() counts
 * the boxes of each frame, empties the frames and hands the boxes over, which leaves the object
 * empty for another load.
 */
#include "gt/loaded_boxes.h"

namespace velmora {

namespace {

void append_loaded(FrameGt& frame, GtBox&& box, bool normalized) {
    frame.append_copy(std::move(box), 0.0, normalized, -1);
}

}  // namespace

void LoadedBoxes::add(int frame, GtBox&& box) {
    // Small enough to come from the heap rather than a mapping of its own, so the memory of
    // a chunk moved out below serves the frames' box lists.
    constexpr std::size_t kChunk = 256;
    // Box 257 opens the second chunk; reserving it whole keeps push_back from reallocating.
    if (chunks_.empty() || chunks_.back().size() == kChunk) {
        chunks_.emplace_back();
        chunks_.back().reserve(kChunk);
    }
    chunks_.back().push_back({frame, std::move(box)});
}

void LoadedBoxes::replace_sequence_boxes(GtSequence& sequence, bool normalized) {
    // Every stored frame number indexes this vector directly, so it must lie between 0 and
    // sequence.size() - 1.
    std::vector<int> counts(sequence.size(), 0);
    for (const auto& chunk : chunks_) {
        for (const Entry& entry : chunk)
            ++counts[entry.frame];
    }
    for (FrameGt& frame : sequence.frames)
        frame.clear_boxes();
    for (auto& chunk : chunks_) {
        for (Entry& entry : chunk) {
            FrameGt& frame = sequence[entry.frame];
            if (frame.empty()) frame.reserve(counts[entry.frame]);
            append_loaded(frame, std::move(entry.box), normalized);
        }
        // Swapping with a temporary frees the chunk at once, where clear() would keep its
        // capacity.
        std::vector<Entry>().swap(chunk);
    }
    for (FrameGt& frame : sequence.frames)
        frame.set_normalized(normalized && !frame.empty());
    chunks_.clear();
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
        // The keys are views into image_names, so its strings must stay alive and unchanged while
        // the index is used.
        index.emplace(image_names[i], static_cast<int>(i));
    }
    return index;
}

}  // namespace velmora
