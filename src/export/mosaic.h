#pragma once

#include <opencv2/core/mat.hpp>

#include "annotation/gt_box.h"

namespace velmora {

// The factor a box region of shorter side `shorter_side` shrinks by before it is blown up
// again: to one pixel below 10, by a tenth up to 100, to ten pixels above.
double mosaic_shrink_factor(int shorter_side);

// Pixelates the part of `box` inside `image`: the region shrinks bilinearly by
// mosaic_shrink_factor and grows back with nearest-neighbour, leaving blocks of about a tenth
// of its shorter side (at least 10 pixels), or one block for boxes shorter than 10 pixels.
// Regions of one pixel or less across are left alone.
void pixelate_box(cv::Mat& image, const BoxRect& box);

}  // namespace velmora
