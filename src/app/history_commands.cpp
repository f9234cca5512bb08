#include "app/history_commands.h"

#include <algorithm>
#include <optional>

#include "app/workspace.h"
#include "platform/control_id.h"
#include "view/frame_navigation.h"
#include "view/worker_pause.h"

namespace velmora {

namespace {

bool history_step_allowed(const Workspace& ws) {
    return ws.media.open && !ws.busy.tracking_busy && !ws.busy.busy_gt && !ws.busy.busy_export &&
           !ws.busy.modal_open && !ws.busy.label_dialog_open;
}

void step_history(Workspace& ws, bool undo) {
    if (!history_step_allowed(ws)) return;
    {
        const WorkerPause pause(ws.worker);
        // The worker is stopped: what it was in the middle of is settled and can be read.
        if (ws.interpolation.interpolation_mode || ws.interaction.box_drag_active) return;
        const std::optional<int> frame = undo ? ws.document.undo() : ws.document.redo();
        if (!frame) return;
        // The trackers followed the boxes as they were; the next pass starts afresh.
        ws.trackers.last_tracked_frame = -1;
        const int last = ws.document.sequence().size() - 1;
        load_frame(ws, std::clamp(*frame, 0, std::max(last, 0)), false);
        ws.panel.set_slider_position(kFrameSlider, ws.media.current_frame);
        // The rectangle shown was of a box the step may have taken away.
        ws.panel.set_text(kBoxRectangle, "");
        refresh_title(ws);
    }
    ws.panel.set_focus(kFrameSlider);
}

}  // namespace

void undo_edit(Workspace& ws) {
    step_history(ws, true);
}

void redo_edit(Workspace& ws) {
    step_history(ws, false);
}

}  // namespace velmora
