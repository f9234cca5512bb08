#include "range/gt_clear.h"

#include "annotation/document_edit.h"
#include "app/workspace.h"
#include "range/frame_range.h"
#include "view/frame_navigation.h"
#include "view/worker_pause.h"

namespace velmora {

void gt_clear(Workspace& ws) {
    if (!range_edits_allowed(ws) || ws.media.frame_count <= 1) return;
    const int begin = ws.range_begin;
    const int end = ws.range_end;
    if (begin < 0 || end < 0 || report_reversed_range(ws, begin, end)) return;
    ws.platform.set_wait_cursor(true);
    ws.busy.busy_gt = true;
    {
        const WorkerPause pause(ws.worker);
        {
            DocumentEdit edit(ws.document, EditKind::ClearRange, ws.media.current_frame);
            for (int frame = begin; frame <= end && edit.sequence().contains(frame); ++frame) {
                edit.frame(frame).clear_boxes();
            }
        }
        ws.busy.busy_gt = false;
        forget_range(ws);
        load_frame(ws, ws.media.current_frame, false);
        refresh_title(ws);
    }
    ws.platform.set_wait_cursor(false);
}

}  // namespace velmora
