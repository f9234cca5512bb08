#include "view/box_feedback.h"

#include "platform/status_line.h"

namespace velmora {

std::string box_name(const GtBox& box) {
    std::string name = box.label;
    if (box.id >= 0) name += std::to_string(box.id);
    return name.empty() ? "(no label)" : name;
}

void show_new_box(PanelModel& panel, const GtBox& box) {
    show_status(panel, "New box: " + box_name(box));
}

void show_renamed_box(PanelModel& panel, const GtBox& box) {
    show_status(panel, "Box: " + box_name(box));
}

}  // namespace velmora
