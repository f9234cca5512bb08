#include "annotation/frame_gt.h"

#include <algorithm>
#include <utility>

#include "annotation/saturating_cast.h"

namespace velmora {

namespace {

// Label and ID must both match the same pair; an empty list matches nothing.
bool matches_any(const GtBox& box, const std::vector<LabelId>& pairs) {
    return std::any_of(pairs.begin(), pairs.end(), [&](const LabelId& pair) {
        return pair.label == box.label && pair.id == box.id;
    });
}

}  // namespace

void FrameGt::reset() {
    // Starting from a default object means every field not carried over here, the dirty flag
    // included, returns to its initial value.
    FrameGt fresh;
    fresh.width = width;
    fresh.height = height;
    fresh.depth = depth;
    *this = std::move(fresh);
}

void FrameGt::push_box(GtBox&& box, double aspect, int tracker_slot) {
    boxes_.push_back(std::move(box));
    aspect_.push_back(aspect);
    tracker_slot_.push_back(tracker_slot);
    modified_.push_back(false);
}

int FrameGt::append(GtBox box, double aspect, int tracker_slot) {
    push_box(std::move(box), aspect, tracker_slot);
    dirty_ = true;
    return count() - 1;
}

// The index must be valid, as callers check. Boxes behind it move down by one, so indices held for
// them go stale.
void FrameGt::erase_at(int index) {
    boxes_.erase(boxes_.begin() + index);
    aspect_.erase(aspect_.begin() + index);
    tracker_slot_.erase(tracker_slot_.begin() + index);
    modified_.erase(modified_.begin() + index);
    dirty_ = true;
}

int FrameGt::append_box(int id, int difficult, int tracker_slot, const BoxRect& rect,
                        const std::string& label, double aspect) {
    if (rect.w <= 0 || rect.h <= 0) return -1;
    GtBox box;
    box.x = rect.x;
    box.y = rect.y;
    box.w = rect.w;
    box.h = rect.h;
    box.label = label;
    box.id = id;
    box.difficult = difficult;
    // A 40 x 20 box with no aspect given gets 2.0; the cast keeps 30 x 20 at 1.5 instead of 1.
    const double ratio = aspect > 0 ? aspect : static_cast<double>(rect.w) / rect.h;
    return append(std::move(box), ratio, tracker_slot);
}

int FrameGt::append_new(int id, int difficult, int tracker_slot, const BoxRect& rect,
                        const std::string& label, double aspect) {
    const int index = append_box(id, difficult, tracker_slot, rect, label, aspect);
    if (index >= 0) boxes_[index].is_new = true;
    return index;
}

void FrameGt::append_copy(const GtBox& box, double aspect, bool aspect_from_normalized,
                          int tracker_slot) {
    // The explicit temporary selects the rvalue overload; passing `box` itself would call this
    // function again without end.
    append_copy(GtBox(box), aspect, aspect_from_normalized, tracker_slot);
}

void FrameGt::append_copy(GtBox&& box, double aspect, bool aspect_from_normalized,
                          int tracker_slot) {
    // The ratio is worked out before the box is moved from on the last line.
    double ratio = aspect;
    if (ratio <= 0) {
        ratio = aspect_from_normalized ? static_cast<double>(box.nw) / box.nh
                                       : static_cast<double>(box.w) / box.h;
    }
    append(std::move(box), ratio, tracker_slot);
}

void FrameGt::append_restored(GtBox box, double aspect) {
    push_box(std::move(box), aspect, -1);
}

void FrameGt::reserve(int count) {
    // A negative count would turn into a huge unsigned size and make reserve throw.
    if (count <= 0) return;
    boxes_.reserve(count);
    aspect_.reserve(count);
    tracker_slot_.reserve(count);
    modified_.reserve(count);
}

int FrameGt::set_label(int index, const std::string& label) {
    if (!valid_index(index)) return -1;
    boxes_[index].label = label;
    dirty_ = true;
    return index;
}

int FrameGt::set_label_id_difficult(int index, const std::string& label, int id, int difficult) {
    if (!valid_index(index)) return -1;
    GtBox& box = boxes_[index];
    box.label = label;
    box.id = id;
    box.difficult = difficult;
    dirty_ = true;
    return index;
}

int FrameGt::set_rect(int index, const BoxRect& rect, bool keep_aspect) {
    if (!valid_index(index) || rect.w <= 0 || rect.h <= 0) return -1;
    GtBox& box = boxes_[index];
    box.x = rect.x;
    box.y = rect.y;
    box.w = rect.w;
    box.h = rect.h;
    // Tells the tracking side that the user changed this box; it stays set until clear_modified()
    // or until the box is removed.
    modified_[index] = true;
    box.tracker_lost = false;
    if (!keep_aspect) aspect_[index] = static_cast<double>(rect.w) / rect.h;
    dirty_ = true;
    return index;
}

void FrameGt::set_classid(int index, int classid) {
    // The frame stays clean here, so giving boxes their class ids does not by itself call for a
    // save.
    if (valid_index(index)) boxes_[index].classid = classid;
}

void FrameGt::set_tracker_slot(int index, int tracker_slot) {
    if (valid_index(index)) tracker_slot_[index] = tracker_slot;
}

void FrameGt::clear_modified(int index) {
    if (valid_index(index)) modified_[index] = false;
}

void FrameGt::clear_tracker_lost(int index) {
    if (valid_index(index)) boxes_[index].tracker_lost = false;
}

void FrameGt::erase(int index) {
    if (valid_index(index)) erase_at(index);
}

int FrameGt::clear_boxes() {
    // An already empty frame returns -1 and is not marked dirty; 0 means boxes were removed.
    if (boxes_.empty()) return -1;
    boxes_.clear();
    aspect_.clear();
    tracker_slot_.clear();
    modified_.clear();
    dirty_ = true;
    return 0;
}

int FrameGt::remove_by_label_id(const std::string& label, int id) {
    int removed = 0;
    // The index advances only when nothing was erased, because the next box slides into the freed
    // place. Two matching neighbours at 0 and 1 are both removed at index 0.
    for (int i = 0; i < count();) {
        if (boxes_[i].label == label && boxes_[i].id == id) {
            erase_at(i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

// With an empty list no box matches, so every box is removed.
int FrameGt::keep_only(const std::vector<LabelId>& pairs) {
    int removed = 0;
    for (int i = 0; i < count();) {
        if (!matches_any(boxes_[i], pairs)) {
            erase_at(i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

// Searches from the end, so the latest appended new box goes first. Boxes named in `pairs` are
// spared, and an empty list spares none. Returns the index the box had, or -1 if none qualified.
int FrameGt::cancel_last_new(const std::vector<LabelId>& pairs) {
    for (int i = count() - 1; i >= 0; --i) {
        if (!boxes_[i].is_new) continue;
        if (!pairs.empty() && matches_any(boxes_[i], pairs)) continue;
        erase_at(i);
        return i;
    }
    return -1;
}

void FrameGt::clear_new_flags() {
    for (GtBox& box : boxes_)
        box.is_new = false;
}

void FrameGt::resolve_normalized() {
    // Without boxes there is nothing to convert, so the flag can go even while the image size is
    // unknown.
    if (boxes_.empty()) {
        normalized_ = false;
        return;
    }
    // Until the size is known the flag stays set, and a later call can still convert. Once it is
    // cleared, further calls leave the pixel rectangles alone, so later moves are not overwritten.
    if (!normalized_ || width <= 0 || height <= 0) return;
    for (GtBox& box : boxes_) {
        const BoxRect rect = pixel_rect_of_fractions(box, width, height);
        box.x = rect.x;
        box.y = rect.y;
        box.w = rect.w;
        box.h = rect.h;
    }
    normalized_ = false;
}

// On a width of 100, nx 0.104 and nw 0.204 put the edges at 10.4 and 30.8, which round to 10 and
// 31, a width of 21. Rounding the width by itself would give 20 and a right edge at 30. A very
// thin box can come out 0 wide when both edges round to the same pixel.
BoxRect pixel_rect_of_fractions(const GtBox& box, int width, int height) {
    const auto edges = [](double size, double low, double length, int& position, int& extent) {
        const int first = nearest(size * low);
        const int last = nearest(size * (low + length));
        position = first;
        // Subtracting as double keeps far-apart edges from overflowing int.
        extent = truncate_to_int(static_cast<double>(last) - first);
    };
    BoxRect rect;
    edges(width, box.nx, box.nw, rect.x, rect.w);
    edges(height, box.ny, box.nh, rect.y, rect.h);
    return rect;
}

}  // namespace velmora
