#include "view/position_fields.h"

#include <string>

#include "platform/control_id.h"
#include "platform/panel_model.h"

namespace velmora {

void show_position(ViewState& view, PanelModel& panel, cv::Point point) {
    if (point == view.last_shown_position) return;
    view.last_shown_position = point;
    panel.set_text(kPointerPosition, std::to_string(point.x) + "," + std::to_string(point.y));
}

void show_rectangle(ViewState& view, PanelModel& panel, const BoxRect& rect) {
    const cv::Rect shown(rect.x, rect.y, rect.w, rect.h);
    if (shown == view.last_shown_rect) return;
    view.last_shown_rect = shown;
    panel.set_text(kBoxRectangle, std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
                                      std::to_string(rect.w) + "," + std::to_string(rect.h));
}

}  // namespace velmora
