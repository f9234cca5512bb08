/*
 * Turns the transform estimated for the current frame into an output box, or rejects it. The model
 * box is mapped through the transform, and its overall scale is checked first, then its step from
 * the previous box. Whatever passes is rebuilt around the mapped centre with clamped scale, so
 * only rejection yields nothing; clamping does not.
 */
#include "tracking/lk/lk_validation.h"

#include <cmath>
#include <iostream>

#include "zent/utility.h"

namespace velmora {

namespace {

cv::Point2f centreOf(const cv::Rect_<float>& box) {
    return {box.x + box.width / 2, box.y + box.height / 2};
}

}  // namespace

std::optional<cv::Rect_<float>> boxFromTransform(const cv::Mat& transform,
                                                 const cv::Rect_<float>& modelBox,
                                                 float initialWidth,
                                                 const cv::Rect_<float>* previousBox,
                                                 const LKTrackerParams& params) {
    if (transform.empty()) return std::nullopt;
    const cv::Rect_<float> moved = zent::transformRect(transform, modelBox);
    const double mw = modelBox.width, mh = modelBox.height;
    double scale = (moved.width + moved.height) / (mw + mh);
    if (scale < params.min_scale || scale > params.max_scale) {
        if (params.verbose) std::cout << "Invalid Transform: scale = " << scale << std::endl;
        return std::nullopt;
    }
    // Without a previous box there is no step to judge, so only the overall scale can reject.
    if (previousBox) {
        const double scaleStep = moved.width / previousBox->width;
        const cv::Point2f shift = centreOf(moved) - centreOf(*previousBox);
        const double shiftLength = std::hypot(shift.x, shift.y);
        if (scaleStep < params.min_f2f_scale || scaleStep > params.max_f2f_scale ||
            shiftLength > params.max_f2f_shift) {
            if (params.verbose)
                std::cout << "Invalid F2F Transform: scale_t = " << scaleStep
                          << ", trans_t = " << shiftLength << std::endl;
            return std::nullopt;
        }
    }
    // The check above measured against the model box, this one against the initial width. With
    // initial width 20, model width 40 and a mapped width of 100, scale 2.5 passes, but 100 / 20 =
    // 5 exceeds 4, so scale becomes 4 * 20 / 40 = 2 and the width 80.
    const double scaleToInitial = moved.width / initialWidth;
    if (scaleToInitial > params.max_scale) scale = params.max_scale * initialWidth / mw;
    if (scaleToInitial < params.min_scale) scale = params.min_scale * initialWidth / mw;
    // Both tests can only raise the scale, and the second sees the first's result, so both sides
    // end up long enough: 40 x 20 at scale 0.3 gives 12 x 6, then 0.5 gives 20 x 10.
    if (mw * scale < params.min_box_side) scale = params.min_box_side / mw;
    if (mh * scale < params.min_box_side) scale = params.min_box_side / mh;
    const cv::Point2f centre = centreOf(moved);
    return cv::Rect_<float>(static_cast<float>(centre.x - mw * scale / 2),
                            static_cast<float>(centre.y - mh * scale / 2),
                            static_cast<float>(mw * scale), static_cast<float>(mh * scale));
}

}  // namespace velmora
