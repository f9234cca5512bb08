#include "view/frame_geometry.h"

#include "view/view_session.h"

namespace velmora {

DragRules drag_rules(const ViewSession& ws) {
    return {ws.config.min_object_size, ws.options.fixed_scale, ws.options.fixed_aspect_ratio};
}

Hit hit_test(const ViewSession& ws, int frame, cv::Point point) {
    if (!ws.document.sequence().contains(frame)) return {};
    return hit_test(ws.document.sequence()[frame], point, ws.interaction.hit_tolerance);
}

BoxRect drag_rect(const ViewSession& ws, int frame, GrabCode grab, int box, cv::Point press,
                  cv::Point current) {
    std::optional<GrabbedBox> grabbed;
    if (ws.document.sequence().contains(frame) && ws.document.sequence()[frame].valid_index(box)) {
        const GtBox& b = ws.document.sequence()[frame].box(box);
        grabbed = GrabbedBox{{b.x, b.y, b.w, b.h}, ws.document.sequence()[frame].aspect(box)};
    }
    return drag_rect(grab, grabbed, press, current, drag_rules(ws));
}

Hit hit_test_track(const ViewSession& ws, cv::Point point) {
    return hit_test_track(ws.interpolation.box_at(ws.media.current_frame), point,
                          ws.interaction.hit_tolerance);
}

BoxRect drag_rect_track(const ViewSession& ws, GrabCode grab, cv::Point press, cv::Point current) {
    return drag_rect_track(grab, ws.interpolation.box_at(ws.media.current_frame), press, current,
                           drag_rules(ws));
}

}  // namespace velmora
