/*
 * Changes the boxes of selected trajectories together with their list entries, so that an entry
 * still describes its boxes afterwards. Each function copies the entry, walks its frames through
 * the edit and changes the entry last.
 */
#include "annotation/trajectory_edits.h"

#include <algorithm>

namespace velmora {

void truncate_selected_after(DocumentEdit& edit, int frame) {
    SelectedTrajectories& selection = edit.selection();
    for (int index = 0; index < selection.size(); ++index) {
        const Trajectory t = selection[index];
        if (!t.contains(frame)) continue;
        // With range 10..20 and `frame` 14, frames 15 to 20 lose the boxes and the entry then ends
        // at 14.
        for (int f = frame + 1; f <= t.last && f < edit.sequence().size(); ++f) {
            edit.frame(f).remove_by_label_id(t.label, t.id);
        }
        selection.cut_back(index, frame);
    }
}

void relabel_selected(DocumentEdit& edit, int index, const std::string& label, int id,
                      int difficult) {
    SelectedTrajectories& selection = edit.selection();
    if (index < 0 || index >= selection.size()) return;
    const Trajectory t = selection[index];
    if (t.first < 0 || t.last < 0) return;
    for (int f = t.first; f <= t.last && f < edit.sequence().size(); ++f) {
        const FrameGt& frame = edit.sequence()[f];
        for (int i = 0; i < frame.count(); ++i) {
            const GtBox& box = frame.box(i);
            // The edit's frame is asked for only on a match, so a frame without such a box is
            // merely read.
            if (box.id == t.id && box.label == t.label) {
                edit.frame(f).set_label_id_difficult(i, label, id, difficult ? 1 : 0);
            }
        }
    }
    selection.rename(index, label, id);
}

void delete_selected(DocumentEdit& edit, int index) {
    SelectedTrajectories& selection = edit.selection();
    if (index < 0 || index >= selection.size()) return;
    const Trajectory t = selection[index];
    const int last = std::min(t.last, edit.sequence().size() - 1);
    // An entry of -1..-1 runs from 0 to -1, so no box is deleted.
    for (int f = std::max(t.first, 0); f <= last; ++f) {
        edit.frame(f).remove_by_label_id(t.label, t.id);
    }
    selection.remove(index);
}

}  // namespace velmora
