#include "view/image_window_setup.h"

#include "view/view_session.h"

namespace velmora {

namespace {

void move_beside_panel(ViewSession& ws) {
    const cv::Point corner = ws.platform.panel_top_right();
    ws.platform.image_window().move_to(corner.x, corner.y);
}

}  // namespace

void create_image_window(ViewSession& ws) {
    const MediaSession& media = ws.media;
    ws.platform.image_window().create(media.window_name, media.image_width, media.image_height);
    if (!media.window_name.empty()) move_beside_panel(ws);
}

void attach_image_window(ViewSession& ws) {
    ImageWindow& window = ws.platform.image_window();
    ws.media.window_found = window.exists();
    ViewWorker& worker = ws.worker;
    window.set_pointer_handler(
        [&worker](int kind, int x, int y, int flags) { worker.on_pointer(kind, x, y, flags); });
}

void follow_panel(ViewSession& ws) {
    const ImageWindow& window = ws.platform.image_window();
    if (window.exists() && !window.is_maximized()) move_beside_panel(ws);
}

}  // namespace velmora
