#include "view/frame_edit_target.h"

#include <algorithm>

#include "annotation/trajectory_edits.h"
#include "view/box_feedback.h"
#include "view/commit_drag.h"
#include "view/frame_drawing.h"
#include "view/frame_geometry.h"
#include "view/frame_navigation.h"
#include "view/view_session.h"

namespace velmora {

namespace {

constexpr int kNothingDone = -1;

// A right press without Shift: takes back the newest box the user or the tracker added, never
// a box of a selected trajectory, never a loaded one.
int cancel_newest(DocumentEdit& edit, int n, bool protected_frame) {
    const FrameGt& frame = edit.sequence()[n];
    if (protected_frame) {
        const std::vector<LabelId> spared = edit.selection().active_at(n);
        return edit.frame(n).cancel_last_new(spared);
    }
    const int last = frame.count() - 1;
    if (last < 0 || !frame.box(last).is_new) return kNothingDone;
    edit.frame(n).erase(last);
    return last;
}

// A Shift+right press: the box under the pointer, the selected trajectory it belongs to, or
// with no box there every box of the frame but those of the selected trajectories.
int delete_at(ViewSession& ws, DocumentEdit& edit, int n, bool protected_frame, cv::Point point) {
    const Hit hit = hit_test(ws, n, point);
    if (hit.box < 0) {
        if (!protected_frame) return edit.frame(n).clear_boxes();
        const std::vector<LabelId> spared = edit.selection().active_at(n);
        return edit.frame(n).keep_only(spared);
    }
    const GtBox& box = edit.sequence()[n].box(hit.box);
    const int trajectory = edit.selection().find(n, box.label, box.id);
    if (trajectory >= 0 && protected_frame) {
        edit.set_kind(EditKind::DeleteTrajectory);
        delete_selected(edit, trajectory);
    } else {
        edit.frame(n).erase(hit.box);
    }
    return hit.box;
}

// Shift+double-click: the label / ID editor for box `index`; a box of a selected trajectory
// passes the new values to its whole trajectory.
void edit_box(ViewSession& ws, int n, int index) {
    const GtBox& box = ws.document.sequence()[n].box(index);
    const LabelId before{box.label, box.id};
    LabelIdValues values{box.label, box.id, box.difficult != 0};
    ws.busy.label_dialog_open = true;
    if (ws.platform.run_label_id_editor(values)) {
        DocumentEdit edit(ws.document, EditKind::Relabel, n);
        const int trajectory = edit.selection().find(n, before.label, before.id);
        const int difficult = values.difficult ? 1 : 0;
        if (trajectory >= 0) {
            relabel_selected(edit, trajectory, values.label, values.id, difficult);
            edit.selection().clear();
        } else {
            edit.frame(n).set_label_id_difficult(index, values.label, values.id, difficult);
        }
        edit.frame(n).clear_tracker_lost(index);
        show_renamed_box(ws.panel, edit.sequence()[n].box(index));
    }
    refresh_title(ws);
    draw_frame(ws, n, false);
    ws.busy.label_dialog_open = false;
}

}  // namespace

Hit FrameEditTarget::grab(ViewSession& ws, cv::Point point) const {
    return hit_test(ws, ws.media.current_frame, point);
}

BoxRect FrameEditTarget::preview(ViewSession& ws, GrabCode grab, int box, cv::Point press,
                                 cv::Point current) const {
    return draw_preview(ws, grab, box, press, current);
}

BoxRect FrameEditTarget::commit(ViewSession& ws, GrabCode grab, int box, cv::Point press,
                                cv::Point release) const {
    return commit_drag(ws, grab, box, press, release);
}

void FrameEditTarget::right_press(ViewSession& ws, cv::Point point, bool shift) const {
    const int n = ws.media.current_frame;
    if (!ws.document.sequence().contains(n)) return;
    // Boxes of selected trajectories on this frame are spared by the deletions.
    const bool protected_frame =
        !ws.document.sequence()[n].empty() && ws.document.selection().any_active(n);
    int done = kNothingDone;
    {
        DocumentEdit edit(ws.document, EditKind::DeleteBoxes, n);
        done = shift ? delete_at(ws, edit, n, protected_frame, point)
                     : cancel_newest(edit, n, protected_frame);
    }
    refresh_title(ws);
    if (done != kNothingDone) draw_frame(ws, n, false);
}

void FrameEditTarget::double_click(ViewSession& ws, cv::Point point, bool shift) const {
    const int n = ws.media.current_frame;
    const Hit hit = hit_test(ws, n, point);
    if (hit.box < 0) return;
    if (shift) {
        edit_box(ws, n, hit.box);
    } else {
        ws.document.selection().toggle(ws.document.sequence(), n, hit.box);
        draw_frame(ws, n, false);
    }
}

}  // namespace velmora
