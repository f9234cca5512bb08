#pragma once

#include <opencv2/core/mat.hpp>

#include "annotation/frame_gt.h"
#include "view/color_generator.h"

namespace velmora {

// Draws one frame's annotations into an exported image by box drawing mode: the boxes in
// their ID colours with their captions and the box count as the view draws them (without
// the view's highlights), nothing, or every box area pixelated.
void draw_export_annotations(cv::Mat& image, const FrameGt& frame, int box_drawing_mode,
                             const ColorGenerator& colors, int line_width);

}  // namespace velmora
