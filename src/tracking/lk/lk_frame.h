#pragma once

#include <memory>
#include <vector>

#include <opencv2/core/mat.hpp>

#include "tracking/lk/lk_tracker_params.h"

namespace velmora {

// The settings that decide how a frame is prepared for the flow; trackers whose settings give
// equal recipes can share one prepared frame.
struct LkFrameRecipe {
    bool equalizeHist = false;
    int maxWin = 0;
    int pyrLevels = 0;

    bool operator==(const LkFrameRecipe& other) const {
        return equalizeHist == other.equalizeHist && maxWin == other.maxWin &&
               pyrLevels == other.pyrLevels;
    }
};

LkFrameRecipe recipeOf(const LKTrackerParams& params);

// One frame as the LK tracker sees it: the gray image and its flow pyramid with derivatives.
// Never changed once made, so the trackers of a pass, and the models inside them, share it.
struct LkFrame {
    LkFrameRecipe recipe;
    cv::Mat gray;
    std::vector<cv::Mat> pyramid;
};

using LkFramePtr = std::shared_ptr<const LkFrame>;

LkFramePtr makeLkFrame(const cv::Mat& image, const LKTrackerParams& params);

}  // namespace velmora
