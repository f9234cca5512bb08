#include "app/exit_sequence.h"

#include "app/media_journal.h"
#include "app/workspace.h"
#include "platform/control_id.h"

namespace velmora {

bool run_exit_sequence(Workspace& ws, ExitTrigger trigger) {
    ImageWindow& window = ws.platform.image_window();
    if (trigger == ExitTrigger::Cancel && ws.media.open && window.is_maximized()) {
        window.restore();
        ws.panel.set_focus(kFrameSlider);
        return false;
    }
    if (ws.document.unsaved()) {
        ws.busy.modal_open = true;
        const bool exit = ws.platform.ask_ok_cancel("Exit program? There is unsaved changes.");
        ws.busy.modal_open = false;
        if (!exit) {
            ws.panel.set_focus(kFrameSlider);
            return false;
        }
    }
    ws.worker.stop_worker();
    close_media_journal(ws);
    ws.trackers.clear(ws.worker.view_lock());
    window.destroy();
    return true;
}

}  // namespace velmora
