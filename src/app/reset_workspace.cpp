#include "app/reset_workspace.h"

#include "annotation/document_edit.h"
#include "app/media_journal.h"
#include "app/workspace.h"
#include "platform/control_id.h"
#include "platform/status_line.h"

namespace velmora {

void reset_interaction(Workspace& ws) {
    ws.interaction = InteractionState{};
    ws.interpolation = InterpolationState{};
    ws.panel.set_enabled(kBeginInterpolate, true);
    ws.panel.set_enabled(kEndInterpolate, false);
    ws.document.selection().clear();
    ws.panel.set_text(kPointerPosition, "");
    ws.panel.set_text(kBoxRectangle, "");
    ws.trackers.last_tracked_frame = -1;
}

void reset_workspace(Workspace& ws) {
    // Before the ground truth goes: the journal would otherwise take the empty document as the
    // work to keep.
    close_media_journal(ws);
    reset_interaction(ws);

    MediaSession& media = ws.media;
    media.open = false;
    media.kind = MediaKind::None;
    media.image_names.clear();
    media.frame_count = 0;
    media.current_frame = 0;
    media.window_found = false;
    ws.platform.image_window().destroy();

    clear_status(ws.panel);  // what it says was done to the media that goes
    ws.range_begin = -1;
    ws.range_end = -1;
    ws.panel.set_text(kRangeBegin, "-1");
    ws.panel.set_text(kRangeEnd, "-1");
    media.crop_offset = 0;
    {
        DocumentReload reload(ws.document);
        reload.sequence().clear();
        reload.auto_ids().clear();
        reload.selection().clear();
    }
    ws.gt_files = GtFileState{};
    media.media_folder.clear();
    media.folder_name.clear();
    media.file_name.clear();
    media.base_name.clear();
    media.extension.clear();
    media.window_name.clear();
    media.source.close();
    media.frame_cache.clear();
    media.current_image.release();
    media.spare_frame.release();
    media.image_width = -1;
    media.image_height = -1;

    const ViewState fresh_view;
    ws.view.zoom = fresh_view.zoom;
    ws.view.scroll_x = fresh_view.scroll_x;
    ws.view.scroll_y = fresh_view.scroll_y;
    ws.view.last_shown_position = fresh_view.last_shown_position;
    ws.view.last_shown_rect = fresh_view.last_shown_rect;
    ws.view.stepped_back = fresh_view.stepped_back;
    ws.worker.clear_requests();
    ws.busy.displaying = false;
}

}  // namespace velmora
