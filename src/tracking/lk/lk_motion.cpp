/*
 * Fits similarities to point pairs and measures how far each pair lies from the fit. plainEstimate
 * uses all pairs, while objectEstimate fits on the low-error ones and falls back to plainEstimate
 * when there are few. Both return an empty transform with threshold max_res_thr on failure, so
 * callers can use the threshold without checking first.
 */
#include "tracking/lk/lk_motion.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "zent/utility.h"

namespace velmora {

namespace {

constexpr double kObjectRatio = 1.4;

// A 60x40 box gives 3 pixels, unless max_res_thr is lower.
double startingThreshold(const cv::Rect_<float>& box, const LKTrackerParams& params) {
    return std::min(params.max_res_thr, 0.05 * std::max(box.width, box.height));
}

void reportFailure(const LKTrackerParams& params) {
    if (params.verbose) std::cout << "Error: fail to estimate transformation" << std::endl;
}

}  // namespace

void PointPairs::clear() {
    from.clear();
    to.clear();
    cells.clear();
    errors.clear();
}

// The four vectors grow together; one index must address the same pair in all of them, and size()
// reads only `cells`.
void PointPairs::add(const cv::Point2f& source, const cv::Point2f& target, int cell, float error) {
    from.push_back(source);
    to.push_back(target);
    cells.push_back(cell);
    errors.push_back(error);
}

// Residuals keep the order of the pairs, which lets callers look up the grid cell of each one.
std::vector<double> residualsOf(const cv::Mat& transform, const PointPairs& pairs) {
    std::vector<cv::Point2f> mapped;
    zent::gTransformPoints(transform, pairs.from, mapped, false);
    std::vector<double> residuals(mapped.size());
    for (size_t i = 0; i < mapped.size(); ++i)
        residuals[i] = std::hypot(mapped[i].x - pairs.to[i].x, mapped[i].y - pairs.to[i].y);
    return residuals;
}

Motion plainEstimate(const PointPairs& pairs, double ratio, const cv::Rect_<float>& box,
                     const LKTrackerParams& params) {
    Motion motion;
    motion.threshold = params.max_res_thr;
    if (pairs.size() < params.min_points) {
        if (params.verbose)
            std::cout << "Error: too few points to estimate transformation" << std::endl;
        return motion;
    }
    double threshold = startingThreshold(box, params);
    motion.transform = zent::gEstimateRigidTransform(pairs.from, pairs.to, threshold, ratio);
    if (motion.empty()) {
        reportFailure(params);
        return motion;
    }
    motion.threshold = threshold;
    motion.residuals = residualsOf(motion.transform, pairs);
    return motion;
}

Motion objectEstimate(const PointPairs& pairs, float medianError, const cv::Rect_<float>& box,
                      const LKTrackerParams& params) {
    // Keeping errors up to the median leaves about half the pairs. With min_points 4 this path
    // needs 9 pairs, of which at least 5 are at or below their own median.
    if (pairs.size() < 2 * params.min_points + 1) return plainEstimate(pairs, 1.0, box, params);
    std::vector<cv::Point2f> modelPoints, currentPoints;
    for (int i = 0; i < pairs.size(); ++i) {
        if (pairs.errors[i] > medianError) continue;
        modelPoints.push_back(pairs.from[i]);
        currentPoints.push_back(pairs.to[i]);
    }
    Motion motion;
    motion.threshold = params.max_res_thr;
    double threshold = startingThreshold(box, params);
    motion.transform =
        zent::gEstimateRigidTransform(modelPoints, currentPoints, threshold, kObjectRatio);
    if (motion.empty()) {
        reportFailure(params);
        return motion;
    }
    // Pairs left out of the fit are measured too, so the residuals still line up with `pairs`.
    motion.residuals = residualsOf(motion.transform, pairs);
    // A quantile residual of 0.8 pixels gives a threshold of 2.4; the result is not clamped here.
    motion.threshold = 3.0 * zent::residualQuantile(motion.residuals, kObjectRatio);
    return motion;
}

}  // namespace velmora
