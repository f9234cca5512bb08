#include "view/box_feedback.h"

#include "platform/status_line.h"
#include "view/box_drawing.h"

namespace velmora {

std::string box_name(const GtBox& box) {
    const std::string name = label_and_id(box);
    return name.empty() ? "(no label)" : name;
}

void show_new_box(PanelModel& panel, const GtBox& box) {
    show_status(panel, "New box: " + box_name(box));
}

void show_renamed_box(PanelModel& panel, const GtBox& box) {
    show_status(panel, "Box: " + box_name(box));
}

}  // namespace velmora
