#pragma once

#include <opencv2/core/types.hpp>

#include "annotation/gt_box.h"

namespace velmora {

struct Workspace;

// Writes the pointer's image position "x,y" into the panel's position field, only when it
// differs from the last one written.
void show_position(Workspace& ws, cv::Point point);
// Writes a box rectangle "x,y,w,h" into the panel's rectangle field, only when it differs
// from the last one written.
void show_rectangle(Workspace& ws, const BoxRect& rect);

}  // namespace velmora
