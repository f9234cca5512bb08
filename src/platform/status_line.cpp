#include "platform/status_line.h"

#include "platform/control_id.h"
#include "platform/panel_model.h"

namespace velmora {

void show_status(PanelModel& panel, const std::string& text) {
    panel.set_text(kStatusLine, text);
}

void show_passing_status(PanelModel& panel, const std::string& text) {
    panel.set_passing_text(kStatusLine, text, kPassingStatusMilliseconds);
}

void clear_status(PanelModel& panel) {
    panel.set_text(kStatusLine, "");
}

std::string counted(int count, const std::string& singular, const std::string& plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

}  // namespace velmora
