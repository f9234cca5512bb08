/*
 * Turns a correlation map into a displacement from its centre. The strongest cell is found first,
 * a map with almost no spread leaves early with zero offset, and otherwise each axis is refined on
 * its own before the centre is subtracted.
 */
#include "tracking/kcf/response_peak.h"

#include <algorithm>
#include <cmath>

#include <opencv2/core.hpp>

namespace velmora {

namespace {

// Scaled by the peak's magnitude but at least by 1: a peak of 50 tolerates a spread of 0.0005, a
// peak of 0.2 still 0.00001.
constexpr double kFlatResponse = 1e-5;  // spread relative to the peak that counts as none

// With peak at least as large as both neighbours, the shift stays within half a cell, towards the
// larger one: 2, 4, 3 gives 0.5 * 1 / 3, about 0.17. The divisor is zero when all three are equal.
float parabolaVertex(float before, float peak, float after) {
    const float divisor = 2.0f * peak - after - before;
    if (divisor == 0.0f) return 0.0f;
    return 0.5f * (after - before) / divisor;
}

}  // namespace

ResponsePeak findResponsePeak(const cv::Mat& response) {
    CV_Assert(response.type() == CV_32F && !response.empty());
    double minimum = 0.0, maximum = 0.0;
    cv::Point at;
    cv::minMaxLoc(response, &minimum, &maximum, nullptr, &at);
    const float peak = static_cast<float>(maximum);
    // A flat response (a blank patch) shows no displacement: the object stays where it is.
    if (maximum - minimum <= kFlatResponse * std::max(1.0, std::abs(maximum))) {
        ResponsePeak still;
        still.value = peak;
        return still;
    }

    cv::Point2f refined(static_cast<float>(at.x), static_cast<float>(at.y));
    if (at.x > 0 && at.x < response.cols - 1) {
        refined.x += parabolaVertex(response.at<float>(at.y, at.x - 1), peak,
                                    response.at<float>(at.y, at.x + 1));
    }
    if (at.y > 0 && at.y < response.rows - 1) {
        refined.y += parabolaVertex(response.at<float>(at.y - 1, at.x), peak,
                                    response.at<float>(at.y + 1, at.x));
    }
    ResponsePeak result;
    result.value = peak;
    result.offset = cv::Point2f(refined.x - static_cast<float>(response.cols / 2),
                                refined.y - static_cast<float>(response.rows / 2));
    return result;
}

}  // namespace velmora
