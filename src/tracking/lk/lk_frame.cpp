/*
 * Prepares one image for flow by converting it to gray, building its pyramid and recording the
 * settings used, so that later users can compare recipes.
 */
#include "tracking/lk/lk_frame.h"

#include <opencv2/video/tracking.hpp>

#include "zent/utility.h"

namespace velmora {

LkFrameRecipe recipeOf(const LKTrackerParams& params) {
    return {params.equalize_hist, params.max_win, params.pyr_levels};
}

LkFramePtr makeLkFrame(const cv::Mat& image, const LKTrackerParams& params) {
    auto frame = std::make_shared<LkFrame>();
    frame->recipe = recipeOf(params);
    zent::toGray(image, frame->gray, params.equalize_hist);
    // Derivatives are stored with each level, so flow calls on this frame need not compute them
    // again.
    cv::buildOpticalFlowPyramid(frame->gray, frame->pyramid,
                                cv::Size(params.max_win, params.max_win), params.pyr_levels, true,
                                cv::BORDER_REFLECT_101, cv::BORDER_CONSTANT, true);
    return frame;
}

}  // namespace velmora
