/*
 * Times a concrete tracker's init and update with OpenCV's tick counter, so each timed call
 * refreshes fps. The result of init is stored in initialized, and while that is false, track
 * returns before timing and leaves fps unchanged.
 */
#include "zent/tracker.h"

#include <opencv2/core/utility.hpp>

namespace zent {

namespace {

double calls_per_second(int64_t start, int64_t end) {
    // The extra tick keeps the divisor above zero when both readings are equal.
    return cv::getTickFrequency() / static_cast<double>(end - start + 1);
}

}  // namespace

void Tracker::setParams(const void*) {}

bool Tracker::initialize(const cv::Mat& image, const cv::Rect_<float>& box) {
    const int64_t start = cv::getTickCount();
    initialized = init(image, box);
    fps = calls_per_second(start, cv::getTickCount());
    return initialized;
}

bool Tracker::track(cv::Rect_<float>& box, const cv::Mat& image) {
    if (!initialized) return false;
    const int64_t start = cv::getTickCount();
    const bool found = update(image, box);
    fps = calls_per_second(start, cv::getTickCount());
    return found;
}

}  // namespace zent
