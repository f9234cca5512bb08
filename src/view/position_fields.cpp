/*
 * Each function keeps its last value in the view state and skips an equal one. Code that changes
 * these fields elsewhere must change the kept value too, or the same position or rectangle is not
 * written again.
 */
#include "view/position_fields.h"

#include <string>

#include "app/control_id.h"
#include "app/workspace.h"

namespace velmora {

void show_position(Workspace& ws, cv::Point point) {
    if (point == ws.view.last_shown_position) return;
    ws.view.last_shown_position = point;
    ws.panel.set_text(kPointerPosition, std::to_string(point.x) + "," + std::to_string(point.y));
}

void show_rectangle(Workspace& ws, const BoxRect& rect) {
    const cv::Rect shown(rect.x, rect.y, rect.w, rect.h);
    if (shown == ws.view.last_shown_rect) return;
    ws.view.last_shown_rect = shown;
    ws.panel.set_text(kBoxRectangle, std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
                                         std::to_string(rect.w) + "," + std::to_string(rect.h));
}

}  // namespace velmora
