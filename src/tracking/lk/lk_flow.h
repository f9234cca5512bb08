#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include "tracking/lk/lk_tracker_params.h"

namespace velmora {

// Pyramidal Lucas-Kanade flow of a point set between two prebuilt pyramids, with the
// forward-backward check. Keeps its buffers between calls.
class LkFlow {
  public:
    // Flows `source` from `from` to `to` with a square window of `windowSide`. With
    // `useGuesses`, `points` must already hold one initial guess per source point.
    void compute(const std::vector<cv::Mat>& from, const std::vector<cv::Mat>& to,
                 const std::vector<cv::Point2f>& source, int windowSide, bool useGuesses,
                 const LKTrackerParams& params);

    std::vector<cv::Point2f> points;   // flowed positions
    std::vector<unsigned char> valid;  // 1 where the flow (and its check) succeeded
    std::vector<float> errors;         // flow error per point

  private:
    std::vector<cv::Point2f> backPoints_;
    std::vector<unsigned char> backStatus_;
    std::vector<float> backErrors_;
};

// Flow window side for a box: a third of its shorter side (or the largest displacement seen,
// when window_from_motion is on and it is larger), odd, within [min_win, max_win].
int flowWindowSide(const cv::Rect_<float>& box, double maxDisplacement,
                   const LKTrackerParams& params);

}  // namespace velmora
