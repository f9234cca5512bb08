#include "tracking/lk/lk_model.h"

#include <opencv2/video/tracking.hpp>

namespace velmora {

void buildFlowPyramid(const cv::Mat& gray, std::vector<cv::Mat>& pyramid,
                      const LKTrackerParams& params) {
    cv::buildOpticalFlowPyramid(gray, pyramid, cv::Size(params.max_win, params.max_win),
                                params.pyr_levels, true, cv::BORDER_REFLECT_101,
                                cv::BORDER_CONSTANT, true);
}

std::array<cv::Point2f, 4> cornersOf(const cv::Rect_<float>& box) {
    return {cv::Point2f(box.x, box.y), cv::Point2f(box.x + box.width, box.y),
            cv::Point2f(box.x + box.width, box.y + box.height),
            cv::Point2f(box.x, box.y + box.height)};
}

void LkModel::initialise(const cv::Mat& frameGray, const cv::Rect_<float>& objectBox,
                         const std::vector<cv::Point2f>& points, int gridRows, int gridCols,
                         const zent::CTypedMatrix<unsigned char>& cells,
                         const LKTrackerParams& params) {
    frameGray.copyTo(gray);
    buildFlowPyramid(gray, pyramid, params);
    box = objectBox;
    corners = cornersOf(box);
    grid = points;
    mask = cells;
    rows = gridRows;
    cols = gridCols;
    stepY = rows > 1 && grid.size() > static_cast<size_t>(cols) ? grid[cols].y - grid[0].y : 0.0f;
    stepX = cols > 1 ? grid[1].x - grid[0].x : 0.0f;
}

}  // namespace velmora
