#pragma once

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

namespace velmora {

// The strongest cell of a correlation response: its value and its offset in cells from the
// map's centre (columns / 2, rows / 2), refined to sub-cell precision by a parabola through
// the neighbouring cells in each direction where both neighbours exist.
struct ResponsePeak {
    cv::Point2f offset;
    float value = 0.0f;
};

// `response` is a non-empty one-channel float map; on equal values the first cell in row
// order wins. A flat map (a blank patch) gives offset 0: no sign of any displacement.
ResponsePeak findResponsePeak(const cv::Mat& response);

}  // namespace velmora
