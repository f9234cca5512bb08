#pragma once

#include <string>

#include "annotation/gt_box.h"

namespace velmora {

class PanelModel;

// A box as the status line names it: label and ID run together as drawn over the box
// ("aeroplane0"), the label alone without an ID, the ID alone without a label, and
// "(no label)" for neither.
std::string box_name(const GtBox& box);

// "New box: aeroplane0" for a box the user just drew.
void show_new_box(PanelModel& panel, const GtBox& box);
// "Box: car3" for a box the user just named again.
void show_renamed_box(PanelModel& panel, const GtBox& box);

}  // namespace velmora
