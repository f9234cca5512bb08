/*
 * Fills a model snapshot in one call, deriving the corners from the box and the grid spacing from
 * the points.
 */
#include "tracking/lk/lk_model.h"

namespace velmora {

std::array<cv::Point2f, 4> cornersOf(const cv::Rect_<float>& box) {
    return {cv::Point2f(box.x, box.y), cv::Point2f(box.x + box.width, box.y),
            cv::Point2f(box.x + box.width, box.y + box.height),
            cv::Point2f(box.x, box.y + box.height)};
}

void LkModel::initialise(const LkFramePtr& seenOn, const cv::Rect_<float>& objectBox,
                         const std::vector<cv::Point2f>& points, int gridRows, int gridCols,
                         const zent::CTypedMatrix<unsigned char>& cells) {
    frame = seenOn;
    box = objectBox;
    corners = cornersOf(box);
    grid = points;
    mask = cells;
    rows = gridRows;
    cols = gridCols;
    // Points are stored row by row, so grid[cols] starts the second row: with 3 columns the step
    // is grid[3].y - grid[0].y. A single row or column gets step 0.
    stepY = rows > 1 && grid.size() > static_cast<size_t>(cols) ? grid[cols].y - grid[0].y : 0.0f;
    stepX = cols > 1 ? grid[1].x - grid[0].x : 0.0f;
}

}  // namespace velmora
