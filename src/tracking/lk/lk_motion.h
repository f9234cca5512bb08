#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include "tracking/lk/lk_tracker_params.h"

namespace velmora {

// Point correspondences of one frame, each with its grid cell and flow error.
struct PointPairs {
    std::vector<cv::Point2f> from;
    std::vector<cv::Point2f> to;
    std::vector<int> cells;
    std::vector<float> errors;

    void clear();
    void add(const cv::Point2f& source, const cv::Point2f& target, int cell, float error);
    int size() const { return static_cast<int>(cells.size()); }
};

// A similarity fitted to point pairs: the transform (empty when none), the residual
// threshold it suggests and the residual of every pair under it.
struct Motion {
    cv::Mat transform;
    double threshold = 0.0;
    std::vector<double> residuals;

    bool empty() const { return transform.empty(); }
};

// Robust similarity over all pairs; empty below min_points pairs. The starting threshold is
// min(max_res_thr, 5 % of the box's longer side).
Motion plainEstimate(const PointPairs& pairs, double ratio, const cv::Rect_<float>& box,
                     const LKTrackerParams& params);

// The object's motion from its inlier pairs: with enough pairs it is fitted on those whose
// flow error is at most `medianError`, and its threshold comes from the residuals of all.
Motion objectEstimate(const PointPairs& pairs, float medianError, const cv::Rect_<float>& box,
                      const LKTrackerParams& params);

// Euclidean distance of each pair's target from its transformed source.
std::vector<double> residualsOf(const cv::Mat& transform, const PointPairs& pairs);

}  // namespace velmora
