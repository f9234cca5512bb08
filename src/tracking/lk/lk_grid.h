#pragma once

#include <vector>

#include <opencv2/core/types.hpp>

#include "tracking/lk/lk_tracker_params.h"
#include "zent/typed_matrix.h"

namespace velmora {

// The regular grid of points that the LK tracker lays over its box, row by row.
struct PointGrid {
    std::vector<cv::Point2f> points;
    int rows = 0;
    int cols = 0;
    int stepX = 0;  // pixels between columns
    int stepY = 0;  // pixels between rows
};

// Nearest integer by adding 0.5 and truncating, the rounding of the tracker's own arithmetic.
inline int roundHalfUp(float value) {
    return static_cast<int>(value + 0.5f);
}
cv::Rect roundHalfUp(const cv::Rect_<float>& box);

// Grid steps for a box of width x height pixels: grid_step, adapted (when on) so that each
// side gets between min_grid_n and max_grid_n points.
cv::Point gridSteps(int width, int height, const LKTrackerParams& params);

// Points (x + i * stepX, y + j * stepY) covering `box` with the given steps.
PointGrid buildGrid(const cv::Rect& box, cv::Point steps);

// Moves the grid built on `builtOn` onto `box`, stretching its steps by the size change.
void stretchGrid(PointGrid& grid, const cv::Rect_<float>& builtOn, const cv::Rect_<float>& box);

// Each cell becomes 1 exactly when more than half of its 3 x 3 neighbourhood (clipped at the
// border) is set.
void majorityFilter(zent::CTypedMatrix<unsigned char>& cells);

}  // namespace velmora
