#include "tracking/kcf/crop_replicate.h"

#include <algorithm>

#include <opencv2/core.hpp>

namespace velmora {

namespace {

// The image pixels a window covers along one axis, and how many pixels to repeat before and
// after them. A window that misses the axis repeats the nearest edge pixel.
struct AxisSpan {
    int start;
    int length;
    int before;
    int after;
};

AxisSpan spanOn(int windowStart, int windowLength, int imageLength) {
    const int start = std::max(windowStart, 0);
    const int end = std::min(windowStart + windowLength, imageLength);
    if (end > start)
        return {start, end - start, start - windowStart, windowStart + windowLength - end};
    return {std::clamp(windowStart, 0, imageLength - 1), 1, windowLength - 1, 0};
}

}  // namespace

cv::Mat cropReplicate(const cv::Mat& image, const cv::Rect& window, cv::Mat& padded) {
    CV_Assert(!image.empty() && window.width > 0 && window.height > 0);
    if ((window & cv::Rect(0, 0, image.cols, image.rows)) == window) return image(window);
    const AxisSpan x = spanOn(window.x, window.width, image.cols);
    const AxisSpan y = spanOn(window.y, window.height, image.rows);
    cv::copyMakeBorder(image(cv::Rect(x.start, y.start, x.length, y.length)), padded, y.before,
                       y.after, x.before, x.after, cv::BORDER_REPLICATE | cv::BORDER_ISOLATED);
    return padded;
}

}  // namespace velmora
