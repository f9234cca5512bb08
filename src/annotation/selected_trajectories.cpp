/*
 * Keeps the list of selected trajectories and tells which boxes of a frame they cover. An entry is
 * just a label, an id and a frame range, so membership is found by comparing these with the boxes
 * of the sequence passed in. The edits here change the list alone, and removing an entry shifts
 * the index of those after it.
 */
#include "annotation/selected_trajectories.h"

#include <algorithm>

namespace velmora {

namespace {

bool frame_has(const FrameGt& frame, const std::string& label, int id) {
    const auto& boxes = frame.boxes();
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const GtBox& box) { return box.label == label && box.id == id; });
}

}  // namespace

// The same pair may be listed more than once with separate ranges, so the frame is part of the
// match.
int SelectedTrajectories::find(int frame, const std::string& label, int id) const {
    for (int i = 0; i < size(); ++i) {
        const Trajectory& t = items_[i];
        if (t.contains(frame) && t.id == id && t.label == label) return i;
    }
    return -1;
}

bool SelectedTrajectories::any_active(int frame) const {
    return std::any_of(items_.begin(), items_.end(),
                       [frame](const Trajectory& t) { return t.contains(frame); });
}

std::vector<LabelId> SelectedTrajectories::active_at(int frame) const {
    std::vector<LabelId> pairs;
    for (const Trajectory& t : items_) {
        if (t.contains(frame)) pairs.push_back({t.label, t.id});
    }
    return pairs;
}

std::vector<int> SelectedTrajectories::member_boxes(const GtSequence& sequence, int frame) const {
    std::vector<int> members;
    if (!sequence.contains(frame)) return members;
    const auto& boxes = sequence[frame].boxes();
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        if (find(frame, boxes[i].label, boxes[i].id) >= 0) members.push_back(i);
    }
    return members;
}

void SelectedTrajectories::toggle(const GtSequence& sequence, int frame, int box_index) {
    if (!sequence.contains(frame) || !sequence[frame].valid_index(box_index)) return;
    const GtBox& box = sequence[frame].box(box_index);
    const std::string label = box.label;
    const int id = box.id;
    const int found = find(frame, label, id);
    if (found >= 0) {
        remove(found);
        return;
    }
    // The range grows both ways until a neighbour lacks the pair: with the box on frames 3, 4, 5
    // and 7, toggling at 4 selects 3..5, and the gap at 6 keeps 7 out.
    int first = frame;
    while (first - 1 >= 0 && frame_has(sequence[first - 1], label, id))
        --first;
    int last = frame;
    while (last + 1 < sequence.size() && frame_has(sequence[last + 1], label, id))
        ++last;
    items_.push_back({label, id, first, last});
}

void SelectedTrajectories::remove(int index) {
    if (index >= 0 && index < size()) items_.erase(items_.begin() + index);
}

void SelectedTrajectories::cut_back(int index, int last) {
    // Stored as given; a value below `first` leaves a range that contains no frame.
    if (index >= 0 && index < size()) items_[index].last = last;
}

void SelectedTrajectories::rename(int index, const std::string& label, int id) {
    if (index < 0 || index >= size()) return;
    items_[index].label = label;
    items_[index].id = id;
}

}  // namespace velmora
