#include "view/frame_edit_target.h"

#include <algorithm>

#include "app/frame_navigation.h"
#include "app/workspace.h"
#include "view/commit_drag.h"
#include "view/frame_drawing.h"
#include "view/frame_geometry.h"

namespace velmora {

namespace {

constexpr int kNothingDone = -1;

// Deletes the trajectory `index` of the selection: its boxes on every frame it spans.
void delete_trajectory(Workspace& ws, int index) {
    const Trajectory trajectory = ws.selected_trajectories[index];
    const int last = std::min(trajectory.last, ws.sequence.size() - 1);
    for (int f = std::max(trajectory.first, 0); f <= last; ++f) {
        FrameGt& frame = ws.sequence[f];
        frame.remove_by_label_id(trajectory.label, trajectory.id);
        if (frame.dirty()) ws.unsaved = true;
    }
    ws.selected_trajectories.remove(index);
}

// A right press without Shift: takes back the newest box the user or the tracker added, never
// a box of a selected trajectory, never a loaded one.
int cancel_newest(Workspace& ws, FrameGt& frame, int n, bool protected_frame) {
    if (protected_frame) return frame.cancel_last_new(ws.selected_trajectories.active_at(n));
    const int last = frame.count() - 1;
    if (last < 0 || !frame.box(last).is_new) return kNothingDone;
    frame.erase(last);
    return last;
}

// A Shift+right press: the box under the pointer, the selected trajectory it belongs to, or
// with no box there every box of the frame but those of the selected trajectories.
int delete_at(Workspace& ws, FrameGt& frame, int n, bool protected_frame, cv::Point point) {
    const Hit hit = hit_test(ws, n, point);
    if (hit.box < 0) {
        return protected_frame ? frame.keep_only(ws.selected_trajectories.active_at(n))
                               : frame.clear_boxes();
    }
    const GtBox& box = frame.box(hit.box);
    const int trajectory = ws.selected_trajectories.find(n, box.label, box.id);
    if (trajectory >= 0 && protected_frame) {
        delete_trajectory(ws, trajectory);
    } else {
        frame.erase(hit.box);
    }
    return hit.box;
}

// Shift+double-click: the label / ID editor for box `index`; a box of a selected trajectory
// passes the new values to its whole trajectory.
void edit_box(Workspace& ws, FrameGt& frame, int n, int index) {
    const GtBox& box = frame.box(index);
    const LabelId before{box.label, box.id};
    LabelIdValues values{box.label, box.id, box.difficult != 0};
    ws.label_dialog_open = true;
    if (ws.platform.run_label_id_editor(values)) {
        const int trajectory = ws.selected_trajectories.find(n, before.label, before.id);
        const int difficult = values.difficult ? 1 : 0;
        if (trajectory >= 0) {
            bool relabelled_dirty = false;
            ws.selected_trajectories.relabel(ws.sequence, trajectory, values.label, values.id,
                                             difficult, relabelled_dirty);
            if (relabelled_dirty) ws.unsaved = true;
            ws.selected_trajectories.clear();
        } else {
            frame.set_label_id_difficult(index, values.label, values.id, difficult);
        }
        frame.clear_tracker_lost(index);
        if (frame.dirty()) ws.unsaved = true;
    }
    refresh_title(ws);
    draw_frame(ws, n, false);
    ws.label_dialog_open = false;
}

}  // namespace

Hit FrameEditTarget::grab(Workspace& ws, cv::Point point) const {
    return hit_test(ws, ws.media.current_frame, point);
}

BoxRect FrameEditTarget::preview(Workspace& ws, GrabCode grab, int box, cv::Point press,
                                 cv::Point current) const {
    return draw_preview(ws, grab, box, press, current);
}

BoxRect FrameEditTarget::commit(Workspace& ws, GrabCode grab, int box, cv::Point press,
                                cv::Point release) const {
    return commit_drag(ws, grab, box, press, release);
}

void FrameEditTarget::right_press(Workspace& ws, cv::Point point, bool shift) const {
    const int n = ws.media.current_frame;
    if (!ws.sequence.contains(n)) return;
    FrameGt& frame = ws.sequence[n];
    // Boxes of selected trajectories on this frame are spared by the deletions.
    const bool protected_frame = !frame.empty() && ws.selected_trajectories.any_active(n);
    const int done = shift ? delete_at(ws, frame, n, protected_frame, point)
                           : cancel_newest(ws, frame, n, protected_frame);
    if (frame.dirty()) ws.unsaved = true;
    refresh_title(ws);
    if (done != kNothingDone) draw_frame(ws, n, false);
}

void FrameEditTarget::double_click(Workspace& ws, cv::Point point, bool shift) const {
    const int n = ws.media.current_frame;
    const Hit hit = hit_test(ws, n, point);
    if (hit.box < 0) return;
    if (shift) {
        edit_box(ws, ws.sequence[n], n, hit.box);
    } else {
        ws.selected_trajectories.toggle(ws.sequence, n, hit.box);
        draw_frame(ws, n, false);
    }
}

}  // namespace velmora
