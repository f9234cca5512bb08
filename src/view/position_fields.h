#pragma once

#include <opencv2/core/types.hpp>

#include "annotation/gt_box.h"
#include "view/view_state.h"

namespace velmora {

class PanelModel;

// Writes the pointer's image position "x,y" into the panel's position field, only when it
// differs from the last one written.
void show_position(ViewState& view, PanelModel& panel, cv::Point point);
// Writes a box rectangle "x,y,w,h" into the panel's rectangle field, only when it differs
// from the last one written.
void show_rectangle(ViewState& view, PanelModel& panel, const BoxRect& rect);

}  // namespace velmora
