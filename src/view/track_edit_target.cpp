#include "view/track_edit_target.h"

#include <algorithm>

#include "view/frame_drawing.h"
#include "view/frame_geometry.h"
#include "view/label_by_mode.h"
#include "view/view_session.h"

namespace velmora {

Hit TrackEditTarget::grab(ViewSession& ws, cv::Point point) const {
    return hit_test_track(ws, point);
}

BoxRect TrackEditTarget::preview(ViewSession& ws, GrabCode grab, int box, cv::Point press,
                                 cv::Point current) const {
    return draw_preview(ws, grab, box, press, current);
}

BoxRect TrackEditTarget::commit(ViewSession& ws, GrabCode grab, int, cv::Point press,
                                cv::Point release) const {
    const int current = ws.media.current_frame;
    InterpolationState& track = ws.interpolation;
    const BoxRect rect = drag_rect_track(ws, grab, press, release);
    BoxRect keyframe = rect;
    bool store = true;
    if (grab == kGrabNone || !track.box_at(current)) {
        // A new rectangle: too small on both sides it is dropped, else raised to the minimum.
        const int m = ws.config.min_object_size;
        store = rect.w >= m || rect.h >= m;
        keyframe.w = std::max(keyframe.w, m);
        keyframe.h = std::max(keyframe.h, m);
    }
    if (store && track.set_keyframe(current, keyframe)) {
        label_track(ws);
        track.recompute();
    }
    draw_frame(ws, current, false);
    return rect;
}

void TrackEditTarget::right_press(ViewSession& ws, cv::Point, bool) const {
    const int current = ws.media.current_frame;
    InterpolationState& track = ws.interpolation;
    if (track.remove_keyframe(current)) track.recompute();
    draw_frame(ws, current, false);
}

void TrackEditTarget::double_click(ViewSession& ws, cv::Point point, bool shift) const {
    if (!shift || hit_test_track(ws, point).grab == kGrabNone) return;
    InterpolationState& track = ws.interpolation;
    LabelIdValues values{track.label, track.id, track.difficult};
    ws.busy.label_dialog_open = true;
    if (ws.platform.run_label_id_editor(values)) {
        track.label = values.label;
        track.id = values.id;
        track.difficult = values.difficult;
    }
    draw_frame(ws, ws.media.current_frame, false);
    ws.busy.label_dialog_open = false;
}

}  // namespace velmora
