#pragma once

#include <string>
#include <vector>

#include "annotation/gt_box.h"

namespace velmora {

// Everything annotated on one frame: the boxes in drawing order and, per box, the
// aspect ratio kept by Fixed AspectRatio, the bound tracker slot and whether the user
// changed the box since its tracker started. The four per-box lists always stay in step.
class FrameGt {
  public:
    // Image facts of the frame, -1 until known.
    int width = -1;
    int height = -1;
    int depth = -1;
    // VOC record texts.
    std::string database = "Unknown";
    std::string segmented = "0";

    int count() const { return static_cast<int>(boxes_.size()); }
    bool empty() const { return boxes_.empty(); }
    const std::vector<GtBox>& boxes() const { return boxes_; }
    const GtBox& box(int index) const { return boxes_.at(index); }
    double aspect(int index) const { return aspect_.at(index); }
    int tracker_slot(int index) const { return tracker_slot_.at(index); }
    bool modified(int index) const { return modified_.at(index); }
    bool dirty() const { return dirty_; }
    bool normalized() const { return normalized_; }
    bool valid_index(int index) const { return index >= 0 && index < count(); }

    // Empties the boxes and resets the flags and VOC texts; the image size stays.
    void reset();

    // Appends a box; -1 and no change when w <= 0 or h <= 0. aspect <= 0 means w / h.
    int append_box(int id, int difficult, int tracker_slot, const BoxRect& rect,
                   const std::string& label, double aspect = 0.0);
    // As append_box, the box marked new.
    int append_new(int id, int difficult, int tracker_slot, const BoxRect& rect,
                   const std::string& label, double aspect = 0.0);
    // Appends a copy of `box` without a size check. A missing aspect (<= 0) is nw / nh when
    // `aspect_from_normalized`, else w / h.
    void append_copy(const GtBox& box, double aspect, bool aspect_from_normalized,
                     int tracker_slot);
    // As above, taking the box's contents over (loaders hand over boxes they collected).
    void append_copy(GtBox&& box, double aspect, bool aspect_from_normalized, int tracker_slot);
    // Appends `box` exactly as stored outside the program (the edit journal): with `aspect`
    // as it is, no tracker, not modified; the frame's dirty mark stays as it was.
    void append_restored(GtBox box, double aspect);
    // Makes room for `count` boxes in all per-box lists; changes nothing visible.
    void reserve(int count);

    int set_label(int index, const std::string& label);
    int set_label_id_difficult(int index, const std::string& label, int id, int difficult);
    // Moves or resizes a box the user grabbed: marks it modified, no longer lost by its
    // tracker, and, unless `keep_aspect`, takes w / h as its new aspect. -1 and no change for a
    // bad index or size.
    int set_rect(int index, const BoxRect& rect, bool keep_aspect);
    // Sets the class id the active format gives the label; not an edit of the annotation.
    void set_classid(int index, int classid);
    // Tracker bookkeeping of the tracking driver; neither is an edit of the annotation.
    void set_tracker_slot(int index, int tracker_slot);
    void clear_modified(int index);
    // The user has seen to a box its tracker lost (relabelled it, say); not an edit by itself.
    void clear_tracker_lost(int index);
    void erase(int index);
    int clear_boxes();
    int remove_by_label_id(const std::string& label, int id);
    int keep_only(const std::vector<LabelId>& pairs);
    int cancel_last_new(const std::vector<LabelId>& pairs);
    void clear_new_flags();
    void resolve_normalized();

    // Frame-level flags set by the ground-truth loaders and savers.
    void mark_dirty() { dirty_ = true; }
    void mark_clean() { dirty_ = false; }
    void set_normalized(bool normalized) { normalized_ = normalized; }

    friend bool operator==(const FrameGt&, const FrameGt&) = default;

  private:
    // Adds a box, not modified, to all per-box lists; the frame's marks stay as they are.
    void push_box(GtBox&& box, double aspect, int tracker_slot);
    // As push_box, the frame marked dirty.
    int append(GtBox box, double aspect, int tracker_slot);
    void erase_at(int index);

    bool dirty_ = false;
    bool normalized_ = false;
    std::vector<GtBox> boxes_;
    std::vector<double> aspect_;
    std::vector<int> tracker_slot_;
    std::vector<bool> modified_;
};

// The pixel rectangle of a box's normalized rectangle on an image of `width` x `height`: each
// edge rounded to the nearest pixel on its own, width and height taken from the rounded edges,
// so that no edge moves by more than half a pixel.
BoxRect pixel_rect_of_fractions(const GtBox& box, int width, int height);

}  // namespace velmora
