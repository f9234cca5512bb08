#include "app/interpolation_commands.h"

#include "annotation/document_edit.h"
#include "app/workspace.h"
#include "platform/control_id.h"
#include "view/frame_drawing.h"
#include "view/frame_navigation.h"
#include "view/ui_view_lock.h"

namespace velmora {

namespace {

void show_interpolation_buttons(PanelModel& panel, bool interpolating) {
    panel.set_enabled(kBeginInterpolate, !interpolating);
    panel.set_enabled(kEndInterpolate, interpolating);
}

// Appends the track's box to each frame of its run, as one edit.
void add_track_boxes(Workspace& ws) {
    const InterpolationState& track = ws.interpolation;
    // One edit spans the whole loop, so a single Undo removes the boxes from all frames of the
    // run.
    DocumentEdit edit(ws.document, EditKind::Interpolation, ws.media.current_frame);
    for (std::size_t i = 0; i < track.interpolated_frames.size(); ++i) {
        const int frame = track.interpolated_frames[i];
        // Frames outside the sequence are skipped by index, which keeps box i paired with frame i
        // for the rest.
        if (!edit.sequence().contains(frame)) continue;
        edit.frame(frame).append_box(track.id, track.difficult ? 1 : 0, -1,
                                     track.interpolated_boxes[i], track.label);
    }
}

}  // namespace

void begin_interpolate(Workspace& ws) {
    if (ws.media.open && !ws.busy.tracking_busy && !ws.busy.busy_gt && !ws.busy.modal_open) {
        const auto lock = lock_view_on_ui_thread(ws);
        ws.interpolation.begin();
        show_interpolation_buttons(ws.panel, true);
        ws.document.selection().clear();
        draw_frame(ws, ws.media.current_frame, false);
    }
    ws.panel.set_focus(kFrameSlider);
}

void end_interpolate(Workspace& ws) {
    // A second End queued before the button was disabled must not add the boxes twice.
    if (ws.interpolation.interpolation_mode) {
        const auto lock = lock_view_on_ui_thread(ws);
        // Comes before the boxes are added, because `add_track_boxes` copies the track's lists as
        // they stand.
        ws.interpolation.recompute();
        add_track_boxes(ws);
        ws.interpolation.interpolation_mode = false;
        show_interpolation_buttons(ws.panel, false);
        refresh_title(ws);
        draw_frame(ws, ws.media.current_frame, false);
    }
    ws.panel.set_focus(kFrameSlider);
}

}  // namespace velmora
