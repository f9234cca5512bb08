#pragma once

#include <array>
#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include "tracking/lk/lk_frame.h"
#include "zent/typed_matrix.h"

namespace velmora {

// The object as seen on one frame: the frame, the box with its corners and the grid of points
// with their inlier (0) / outlier (1) cells.
struct LkModel {
    LkFramePtr frame;  // null for a model used through its box and grid only
    cv::Rect_<float> box;
    std::array<cv::Point2f, 4> corners;  // top-left, top-right, bottom-right, bottom-left
    std::vector<cv::Point2f> grid;
    zent::CTypedMatrix<unsigned char> mask;
    int rows = 0;
    int cols = 0;
    float stepX = 0.0f;
    float stepY = 0.0f;

    void initialise(const LkFramePtr& seenOn, const cv::Rect_<float>& objectBox,
                    const std::vector<cv::Point2f>& points, int gridRows, int gridCols,
                    const zent::CTypedMatrix<unsigned char>& cells);
};

std::array<cv::Point2f, 4> cornersOf(const cv::Rect_<float>& box);

}  // namespace velmora
