/*
 * Spaces points over a box, moves them when the box changes, and smooths per-cell flags by a
 * neighbourhood vote. gridSteps chooses the spacing, buildGrid stores it with the counts, and
 * stretchGrid recomputes positions from those stored values. Points stay in row order, with index
 * j * cols + i.
 */
#include "tracking/lk/lk_grid.h"

#include <algorithm>

namespace velmora {

namespace {

// Both tests use the count from the original step. A side of 100 with step 5 has 21 points; with a
// maximum of 10 the step becomes 100 / 8 = 12, which gives 9.
int adaptedStep(int side, int step, const LKTrackerParams& params) {
    const int count = side / step + 1;
    if (count < params.min_grid_n) step = side / std::max(1, params.min_grid_n - 1);
    if (count > params.max_grid_n) step = side / std::max(1, params.max_grid_n - 2);
    return std::max(1, step);
}

}  // namespace

cv::Rect roundHalfUp(const cv::Rect_<float>& box) {
    return {roundHalfUp(box.x), roundHalfUp(box.y), roundHalfUp(box.width),
            roundHalfUp(box.height)};
}

cv::Point gridSteps(int width, int height, const LKTrackerParams& params) {
    // Keeps the divisions by the step in adaptedStep and buildGrid away from zero.
    const int step = std::max(1, params.grid_step);
    if (!params.adaptive_grid) return {step, step};
    return {adaptedStep(width, step, params), adaptedStep(height, step, params)};
}

PointGrid buildGrid(const cv::Rect& box, cv::Point steps) {
    PointGrid grid;
    grid.stepX = steps.x;
    grid.stepY = steps.y;
    // The extra one counts the point on the starting edge: a height of 10 with step 4 gives rows
    // at 0, 4 and 8.
    grid.rows = box.height / steps.y + 1;
    grid.cols = box.width / steps.x + 1;
    grid.points.reserve(static_cast<size_t>(grid.rows) * grid.cols);
    for (int j = 0; j < grid.rows; ++j)
        for (int i = 0; i < grid.cols; ++i)
            grid.points.emplace_back(static_cast<float>(box.x + i * steps.x),
                                     static_cast<float>(box.y + j * steps.y));
    return grid;
}

// Old positions are overwritten, not moved, and the stored steps stay unchanged, so builtOn must
// remain the box of the original build, with nonzero sides. A step of 10 becomes 12 when the width
// goes from 100 to 120.
void stretchGrid(PointGrid& grid, const cv::Rect_<float>& builtOn, const cv::Rect_<float>& box) {
    const float stepX = grid.stepX * box.width / builtOn.width;
    const float stepY = grid.stepY * box.height / builtOn.height;
    for (int j = 0; j < grid.rows; ++j)
        for (int i = 0; i < grid.cols; ++i)
            grid.points[static_cast<size_t>(j) * grid.cols + i] =
                cv::Point2f(box.x + i * stepX, box.y + j * stepY);
}

void majorityFilter(zent::CTypedMatrix<unsigned char>& cells) {
    const zent::CTypedMatrix<unsigned char> before = cells;
    for (int r = 0; r < cells.rows; ++r) {
        for (int c = 0; c < cells.cols; ++c) {
            int set = 0, total = 0;
            for (int nr = std::max(0, r - 1); nr <= std::min(cells.rows - 1, r + 1); ++nr) {
                for (int nc = std::max(0, c - 1); nc <= std::min(cells.cols - 1, c + 1); ++nc) {
                    ++total;
                    if (before.rowPtrs[nr][nc]) ++set;
                }
            }
            // A tie clears the cell: a corner has 4 votes and needs 3, an inner cell needs 5 of 9.
            cells.rowPtrs[r][c] = 2 * set > total ? 1 : 0;
        }
    }
}

}  // namespace velmora
