/*
 * Classifies every grid cell as object (0) or not (1) from how well two fitted motions explain the
 * flowed points. updateMask rewrites the whole mask from the residuals of this frame's pairs, then
 * restoreInliers may correct that result in place, so it has to run second. Residuals are matched
 * to pairs by position and pairs to cells by flat row-major index, so these orders must stay
 * aligned.
 */
#include "tracking/lk/lk_mask.h"

#include <cmath>
#include <iostream>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "tracking/lk/lk_grid.h"
#include "zent/utility.h"

namespace velmora {

namespace {

// The header shares the memory of `cells`, so writes through it change the mask; it must not
// outlive the matrix or a resize of it.
cv::Mat headerOf(zent::CTypedMatrix<unsigned char>& cells) {
    return cv::Mat(cells.rows, cells.cols, CV_8U, cells.data);
}

// 1 at the cell of every pair whose residual is at most `limit`.
cv::Mat cellsWithin(int rows, int cols, const PointPairs& pairs,
                    const std::vector<double>& residuals, double limit) {
    cv::Mat cells(rows, cols, CV_8U, cv::Scalar(0));
    for (int i = 0; i < pairs.size(); ++i)
        if (residuals[i] <= limit) cells.data[pairs.cells[i]] = 1;
    return cells;
}

float distance(const cv::Point2f& p, const cv::Point2f& q) {
    return std::hypot(p.x - q.x, p.y - q.y);
}

}  // namespace

void updateMask(zent::CTypedMatrix<unsigned char>& mask, const PointPairs& inliers,
                const Motion& object, double g, const PointPairs& outliers, const Motion& outlier,
                double l, bool dilateInliers) {
    const cv::Mat inlierCells = cellsWithin(mask.rows, mask.cols, inliers, object.residuals, g);
    cv::Mat inlierRegion;
    // On a 0/1 image the 3x3 median is a majority vote: a cell becomes 1 when at least 5 of the 9
    // are 1, which fills holes but erases lone cells.
    cv::medianBlur(inlierCells, inlierRegion, 3);
    if (dilateInliers)
        cv::dilate(inlierRegion, inlierRegion, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    // Adding the raw cells brings back the lone inliers the median erased. Values may reach 2, so
    // the region is tested for nonzero only.
    cv::add(inlierRegion, inlierCells, inlierRegion);

    // Stays all zero without an outlier motion, leaving the inlier region alone to decide.
    cv::Mat outlierRegion(mask.rows, mask.cols, CV_8U, cv::Scalar(0));
    if (!outlier.empty()) {
        const cv::Mat outlierCells =
            cellsWithin(mask.rows, mask.cols, outliers, outlier.residuals, l);
        cv::medianBlur(outlierCells, outlierRegion, 3);
        cv::add(outlierRegion, outlierCells, outlierRegion);
    }
    cv::Mat cells = headerOf(mask);
    // The outlier region wins where both regions overlap: inlier 2 with outlier 1 still gives 1.
    for (int i = 0; i < static_cast<int>(cells.total()); ++i)
        cells.data[i] = outlierRegion.data[i] || !inlierRegion.data[i] ? 1 : 0;
}

int restoreInliers(zent::CTypedMatrix<unsigned char>& mask, const GridFlow& flow,
                   const Motion& object, double g, const Motion& outlier, double l,
                   int outlierCount, const LKTrackerParams& params) {
    const size_t cellCount = mask.elementCount();
    if (flow.grid.size() != cellCount || flow.modelGrid.size() != cellCount ||
        flow.nextPoints.size() != cellCount || flow.valid.size() != cellCount) {
        if (params.verbose)
            std::cout << "Error: vector size mismatch in RestoreInliers" << std::endl;
        return 0;
    }
    // The share is taken over all cells, including those whose flow failed: 12 outliers in 60
    // cells give 0.2.
    const double outlierRate = static_cast<double>(outlierCount) / cellCount;
    if (object.empty() || outlier.empty() || outlierRate <= params.min_outlier_rate) return 0;

    std::vector<cv::Point2f> byObject, byOutlier;
    // Each motion is applied to the grid it was fitted from, the initial one for the object and
    // the current one for the outliers. Both results are positions in the current frame, so they
    // can be compared cell by cell.
    zent::gTransformPoints(object.transform, flow.modelGrid, byObject, params.verbose);
    zent::gTransformPoints(outlier.transform, flow.grid, byOutlier, params.verbose);
    double motionDelta = 0.0;
    for (size_t i = 0; i < cellCount; ++i)
        motionDelta += distance(byObject[i], byOutlier[i]);
    motionDelta /= cellCount;

    const zent::RmsBelow in = zent::rmsBelow(object.residuals, g);
    const zent::RmsBelow out = zent::rmsBelow(outlier.residuals, l);
    double separation = 0.0;
    // Divides the mean gap between the motions by their pooled residual spread. With 30 inliers at
    // rms 0.5 and 12 outliers at rms 1.0, pooled is 27 / 40 = 0.675, so a gap of 5.4 pixels gives
    // 8. The count test keeps the divisor positive.
    if (in.count + out.count > 2) {
        const double pooled =
            (out.count * out.rms + in.count * in.rms) / (in.count + out.count - 2);
        if (pooled > 0.0) separation = motionDelta / pooled;
    }
    const double residualLimit = 1.5 * g;
    if (!(separation > params.min_mahal_dist && motionDelta > params.min_motion_delta)) {
        if (params.verbose)
            std::cout << "[X] mahal_d=" << separation << ", t_delta=" << motionDelta
                      << ", out_rate=" << outlierRate << ", res_thr=" << residualLimit << std::endl;
        return 0;
    }
    int restored = 0;
    for (size_t i = 0; i < cellCount; ++i) {
        if (!flow.valid[i]) continue;
        const double toObject = distance(byObject[i], flow.nextPoints[i]);
        const double toOutlier = distance(byOutlier[i], flow.nextPoints[i]);
        // Each distance is measured in units of its own motion's rms. With rms 0.5 and 1.0,
        // distances 1.2 and 3.0 compare as 2.4 < 3.0, and the cell goes to the object if 1.2 is
        // also within the limit.
        if (toObject / in.rms < toOutlier / out.rms && toObject <= residualLimit) {
            if (mask.data[i]) ++restored;
            mask.data[i] = 0;
        }
    }
    // Runs after counting, so `restored` leaves out whatever the filter changes.
    majorityFilter(mask);
    if (params.verbose)
        std::cout << "[O] mahal_d=" << separation << ", t_delta=" << motionDelta
                  << ", out_rate=" << outlierRate << ", res_thr=" << residualLimit
                  << ", n_restore = " << restored << std::endl;
    return restored;
}

}  // namespace velmora
