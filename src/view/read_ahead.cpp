#include "view/read_ahead.h"

#include <algorithm>
#include <optional>

#include "media/media_frames.h"
#include "view/view_session.h"

namespace velmora {

namespace {

bool may_read_ahead(const ViewSession& ws) {
    const MediaSession& media = ws.media;
    return media.open && (media.kind == MediaKind::Video || media.kind == MediaKind::ImageFolder) &&
           media.frame_cache.enabled() && media.window_found && !ws.busy.any();
}

// The first frame after `current`, up to `count` of them, that is not kept.
std::optional<int> first_missing_after(const MediaSession& media, int current, int count) {
    const int last = std::min(current + count, media.frame_count - 1);
    for (int frame = current + 1; frame <= last; ++frame) {
        if (!frame_cached(media, frame)) return frame;
    }
    return std::nullopt;
}

// The last frame before `current`, up to `count` of them, that is not kept.
std::optional<int> last_missing_before(const MediaSession& media, int current, int count) {
    const int first = std::max(current - count, 0);
    for (int frame = current - 1; frame >= first; --frame) {
        if (!frame_cached(media, frame)) return frame;
    }
    return std::nullopt;
}

}  // namespace

bool ReadAhead::round(ViewSession& ws, std::chrono::steady_clock::duration idle) {
    if (idle < kReadAfterIdle || !may_read_ahead(ws)) return false;
    MediaSession& media = ws.media;
    const int current = media.current_frame;
    if (current == stalled_at_) return false;
    stalled_at_ = -1;
    const int span = read_span(media);
    if (span < 2) return false;
    // Half a span ahead; behind, a whole one, as a step back brings.
    const std::optional<int> missing = ws.view.stepped_back
                                           ? last_missing_before(media, current, span)
                                           : first_missing_after(media, current, span / 2);
    if (!missing) return false;
    // The frame missing, or the first of the run that leads to it.
    const int frame = decode_start(media, *missing);
    if (decode_seeks(media, frame) && idle < kSeekAfterIdle) return false;
    if (!decode_and_keep(media, frame) || !frame_cached(media, frame)) stalled_at_ = current;
    return true;
}

}  // namespace velmora
