#include "range/media_crop.h"

#include <optional>
#include <string>

#include "annotation/document_edit.h"
#include "app/workspace.h"
#include "platform/control_id.h"
#include "range/frame_range.h"
#include "view/frame_navigation.h"
#include "view/worker_pause.h"

namespace velmora {

namespace {

bool crop_allowed(const Workspace& ws) {
    return ws.media.open && ws.media.frame_count > 1 && !ws.interpolation.interpolation_mode &&
           !ws.busy.any();
}

// The frames the marked range keeps; none when neither end is marked or the end lies before
// the begin, which is reported.
std::optional<KeptRange> kept_range(Workspace& ws) {
    const int begin = ws.range_begin;
    const int end = ws.range_end;
    if (begin < 0 && end < 0) return std::nullopt;
    if (begin < 0) return KeptRange{0, end};
    if (report_reversed_range(ws, ws.range_begin, ws.range_end)) return std::nullopt;
    return KeptRange{begin, end >= 0 ? end : ws.media.frame_count - 1};
}

// False, and nothing changes, for a range outside the media.
bool narrow_media(Workspace& ws, const KeptRange& range) {
    MediaSession& media = ws.media;
    if (range.last >= media.frame_count ||
        !ws.document.sequence().valid_range(range.first, range.last)) {
        return false;
    }
    // The edits of the history name frames by numbers that now name others. The media is
    // narrowed before the new history starts, so that what follows it (the edit journal)
    // sees where the frames begin.
    DocumentReload reload(ws.document);
    reload.sequence().keep_range(range.first, range.last);
    media.crop_offset += range.first;
    if (media.kind != MediaKind::Video) {
        media.image_names.erase(media.image_names.begin() + range.last + 1,
                                media.image_names.end());
        media.image_names.erase(media.image_names.begin(), media.image_names.begin() + range.first);
    }
    media.frame_count = range.last - range.first + 1;
    media.current_frame = 0;
    media.frame_cache.clear();
    return true;
}

// Frame numbers held outside the sequence now name other frames: the selection, a gesture
// in progress, the trackers' last frame and the requests and events queued for the worker
// are dropped. The files the ground truth came from no longer match it, so the next GT Save
// asks where to write instead of overwriting them.
void forget_frame_numbers(Workspace& ws) {
    ws.document.selection().clear();
    ws.interaction = InteractionState{};
    ws.trackers.last_tracked_frame = -1;
    ws.worker.clear_requests();
    ws.gt_files.gt_loaded = false;
    ws.gt_files.gt_saved = false;
}

void show_cropped_media(Workspace& ws) {
    PanelModel& panel = ws.panel;
    ws.range_begin = -1;
    ws.range_end = -1;
    panel.set_text(kRangeBegin, "-1");
    panel.set_text(kRangeEnd, "-1");
    panel.set_slider_position(kFrameSlider, 0);
    panel.set_slider_range(kFrameSlider, 0, ws.media.frame_count - 1);
    panel.set_slider_page(kFrameSlider, ws.config.pg_step_size);
    load_frame(ws, 0, false);
    refresh_title(ws);
}

}  // namespace

bool crop_media_to(Workspace& ws, const KeptRange& range) {
    ws.platform.set_wait_cursor(true);
    bool narrowed = false;
    {
        ws.busy.busy_gt = true;
        const WorkerPause pause(ws.worker);
        narrowed = narrow_media(ws, range);
        if (narrowed) forget_frame_numbers(ws);
        ws.busy.busy_gt = false;
        if (narrowed) show_cropped_media(ws);
    }
    ws.platform.set_wait_cursor(false);
    return narrowed;
}

void crop_media(Workspace& ws) {
    const std::optional<KeptRange> range = crop_allowed(ws) ? kept_range(ws) : std::nullopt;
    if (range) crop_media_to(ws, *range);
    ws.panel.set_focus(kFrameSlider);
}

}  // namespace velmora
