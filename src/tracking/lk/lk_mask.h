#pragma once

#include <vector>

#include <opencv2/core/types.hpp>

#include "tracking/lk/lk_motion.h"
#include "tracking/lk/lk_tracker_params.h"
#include "zent/typed_matrix.h"

namespace velmora {

// Per-cell inlier (0) / outlier (1) decisions of the LK tracker's grid.

// Marks as inliers the cells around pairs that follow the object motion within `g` and as
// outliers the cells around pairs that follow the outlier motion within `l`; cells near
// neither are outliers.
void updateMask(zent::CTypedMatrix<unsigned char>& mask, const PointPairs& inliers,
                const Motion& object, double g, const PointPairs& outliers, const Motion& outlier,
                double l, bool dilateInliers);

// What inlier restoration reads about the current frame.
struct GridFlow {
    const std::vector<cv::Point2f>& modelGrid;   // the initial model's grid
    const std::vector<cv::Point2f>& grid;        // the current grid
    const std::vector<cv::Point2f>& nextPoints;  // the grid's flowed positions
    const std::vector<unsigned char>& valid;     // which flows succeeded
};

// When the object and outlier motions clearly differ, gives back to the object the valid
// cells that the object motion explains better, then smooths the mask with the majority
// filter. Returns the number of cells turned from outlier to inlier.
int restoreInliers(zent::CTypedMatrix<unsigned char>& mask, const GridFlow& flow,
                   const Motion& object, double g, const Motion& outlier, double l,
                   int outlierCount, const LKTrackerParams& params);

}  // namespace velmora
