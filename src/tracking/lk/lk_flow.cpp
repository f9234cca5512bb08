/*
 * Follows points from one pyramid to another and, when fb_check is on, follows the results back to
 * drop points that do not return near their start. Window sizes for these calls are derived from
 * the tracked box.
 */
#include "tracking/lk/lk_flow.h"

#include <algorithm>
#include <cmath>

#include <opencv2/video/tracking.hpp>

#include "tracking/lk/lk_grid.h"

namespace velmora {

void LkFlow::compute(const std::vector<cv::Mat>& from, const std::vector<cv::Mat>& to,
                     const std::vector<cv::Point2f>& source, int windowSide, bool useGuesses,
                     const LKTrackerParams& params) {
    const int flags = useGuesses ? cv::OPTFLOW_USE_INITIAL_FLOW : 0;
    const cv::Size window(windowSide, windowSide);
    if (source.empty()) {
        points.clear();
        valid.clear();
        errors.clear();
        return;
    }
    cv::calcOpticalFlowPyrLK(from, to, source, points, valid, errors, window, params.pyr_levels,
                             params.flow_criteria, flags, params.min_eig);
    if (!params.fb_check) return;
    // The flags also apply to the backward pass, which then reads backPoints_ as its starting
    // guesses, one per point.
    if (useGuesses) backPoints_ = source;
    cv::calcOpticalFlowPyrLK(to, from, points, backPoints_, backStatus_, backErrors_, window,
                             params.pyr_levels, params.flow_criteria, flags, params.min_eig);
    for (size_t i = 0; i < source.size(); ++i) {
        const cv::Point2f gap = backPoints_[i] - source[i];
        // A rejected point keeps its place and position in points, so indices still match source.
        valid[i] = valid[i] && backStatus_[i] && std::hypot(gap.x, gap.y) <= params.max_fb_error;
    }
}

// A 90 x 30 box gives 30 / 3 = 10, raised to 11 to have a centre pixel. The upper clamp matters to
// makeLkFrame's pyramids, which are padded for max_win and no larger window.
int flowWindowSide(const cv::Rect_<float>& box, double maxDisplacement,
                   const LKTrackerParams& params) {
    const int shorter = std::min(roundHalfUp(box.width), roundHalfUp(box.height));
    int side = static_cast<int>(shorter / 3.0 + 0.5);
    if (params.window_from_motion && static_cast<int>(maxDisplacement) > side)
        side = static_cast<int>(maxDisplacement);
    if (side % 2 == 0) ++side;
    return std::clamp(side, params.min_win, params.max_win);
}

}  // namespace velmora
