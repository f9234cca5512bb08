/*
 * Pixelates a rectangle of an image in place by shrinking it and enlarging it again. The box is
 * first clipped to the image, and the shorter side of what remains sets the factor for both
 * directions, which keeps the blocks roughly square.
 */
#include "export/mosaic.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

namespace velmora {

namespace {

constexpr int kFewestBlocks = 10;
constexpr int kMostBlocks = 100;

// The small side of the shrunk region: OpenCV's rounding of side * factor, never below one.
int shrunk_side(int side, double factor) {
    return std::max(1, cvRound(side * factor));
}

}  // namespace

double mosaic_shrink_factor(int shorter_side) {
    if (shorter_side < kFewestBlocks) return 1.0 / shorter_side;
    if (shorter_side <= kMostBlocks) return 1.0 / kFewestBlocks;
    // A 400 x 200 region gets the factor 0.05 and shrinks to 20 x 10, so its blocks are 20 pixels
    // wide.
    return static_cast<double>(kFewestBlocks) / shorter_side;
}

void pixelate_box(cv::Mat& image, const BoxRect& box) {
    const int left = std::max(box.x, 0);
    const int top = std::max(box.y, 0);
    // The sum is made in long long because x + w can pass the int range before the image width
    // limits it.
    const int width = static_cast<int>(std::min<long long>(image.cols, 0LL + box.x + box.w)) - left;
    const int height = static_cast<int>(std::min<long long>(image.rows, 0LL + box.y + box.h)) - top;
    if (width <= 1 || height <= 1) return;
    const double factor = mosaic_shrink_factor(std::min(width, height));
    cv::Mat region = image(cv::Rect(left, top, width, height));
    cv::Mat small;
    cv::resize(region, small, {shrunk_side(width, factor), shrunk_side(height, factor)}, 0, 0,
               cv::INTER_LINEAR);
    // The region shares the image's pixels and already has the target size and type, so this
    // writes straight into the image.
    cv::resize(small, region, region.size(), 0, 0, cv::INTER_NEAREST);
}

}  // namespace velmora
