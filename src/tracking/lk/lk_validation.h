#pragma once

#include <optional>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include "tracking/lk/lk_tracker_params.h"

namespace velmora {

// The box that `transform` gives for `modelBox`, or nothing when the transform is empty or
// implausible: overall scale outside [min_scale, max_scale] or, when `previousBox` is given,
// a frame-to-frame width change or centre shift beyond the limits. The box keeps the model
// box's aspect ratio, its scale relative to `initialWidth` is clamped to the same range and
// neither side is below min_box_side.
std::optional<cv::Rect_<float>> boxFromTransform(const cv::Mat& transform,
                                                 const cv::Rect_<float>& modelBox,
                                                 float initialWidth,
                                                 const cv::Rect_<float>* previousBox,
                                                 const LKTrackerParams& params);

}  // namespace velmora
