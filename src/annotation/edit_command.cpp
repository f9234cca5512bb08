/*
 * Implements undo and redo by swapping: a command holds the frame versions and counters of the
 * state the document is not in, and each step exchanges them with the document's. The byte count
 * is taken again after every exchange, since the versions now held may be larger or smaller.
 */
#include "annotation/edit_command.h"

#include <utility>

namespace velmora {

namespace {

std::size_t string_bytes(const std::string& text) {
    // Short strings live inside the object.
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

std::size_t frame_bytes(const FrameGt& gt) {
    std::size_t bytes =
        sizeof(FrameVersion) + string_bytes(gt.database) + string_bytes(gt.segmented);
    for (const GtBox& box : gt.boxes()) {
        bytes += sizeof(GtBox) + string_bytes(box.label) + string_bytes(box.pose) +
                 string_bytes(box.subcategory);
    }
    // Aspect, tracker slot and modified flag of every box.
    bytes += static_cast<std::size_t>(gt.count()) * (sizeof(double) + sizeof(int) + 1);
    return bytes;
}

}  // namespace

EditCommand::EditCommand(EditKind kind, int frame, std::vector<FrameVersion> before,
                         std::optional<AutoIdTable> auto_ids_before)
    : kind_(kind),
      frame_(frame),
      other_(std::move(before)),
      other_auto_ids_(std::move(auto_ids_before)),
      bytes_(count_bytes()) {}

std::vector<int> EditCommand::frames() const {
    std::vector<int> numbers;
    numbers.reserve(other_.size());
    for (const FrameVersion& version : other_)
        numbers.push_back(version.frame);
    return numbers;
}

void EditCommand::apply(GtSequence& sequence, AutoIdTable& auto_ids) {
    // A command starts out applied, because the edit is in the document by the time it is
    // recorded. The guard matters because a second exchange in the same direction would undo the
    // first.
    if (applied_) return;
    exchange(sequence, auto_ids);
    applied_ = true;
}

void EditCommand::revert(GtSequence& sequence, AutoIdTable& auto_ids) {
    if (!applied_) return;
    exchange(sequence, auto_ids);
    applied_ = false;
}

void EditCommand::exchange(GtSequence& sequence, AutoIdTable& auto_ids) {
    for (FrameVersion& version : other_) {
        // Swapping avoids copying the boxes and leaves the replaced version here for the opposite
        // step. A frame the sequence doesn't contain is passed over and its version stays in the
        // command.
        if (sequence.contains(version.frame)) std::swap(sequence[version.frame], version.gt);
    }
    if (other_auto_ids_) std::swap(auto_ids, *other_auto_ids_);
    bytes_ = count_bytes();
}

std::size_t EditCommand::count_bytes() const {
    std::size_t bytes = sizeof(EditCommand);
    for (const FrameVersion& version : other_)
        bytes += frame_bytes(version.gt);
    if (other_auto_ids_) {
        for (const std::string& label : other_auto_ids_->labels())
            bytes += sizeof(std::string) + sizeof(int) + string_bytes(label);
    }
    return bytes;
}

}  // namespace velmora
