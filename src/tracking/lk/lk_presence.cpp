/*
 * Compares the pixels under a box with two places in the remembered first frame: the object's own
 * region and the spot the box covers now. remember has to run before backgroundLead can find
 * evidence; until then the answer is 0. Both comparisons go through normalizedCorrelation, which
 * ignores uniform changes of brightness and contrast.
 */
#include "tracking/lk/lk_presence.h"

#include <cmath>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace velmora {

namespace {

constexpr double kFlatVariance = 1e-6;  // gray levels squared per pixel
constexpr int kSmallestSide = 3;        // pixels; smaller regions carry no evidence

}  // namespace

double normalizedCorrelation(const cv::Mat& a, const cv::Mat& b) {
    if (a.size() != b.size() || a.empty()) return 0.0;
    cv::Scalar meanA, deviationA, meanB, deviationB;
    cv::meanStdDev(a, meanA, deviationA);
    cv::meanStdDev(b, meanB, deviationB);
    // A flat image has almost no deviation to divide by, so the quotient would be noise.
    if (deviationA[0] * deviationA[0] < kFlatVariance ||
        deviationB[0] * deviationB[0] < kFlatVariance)
        return 0.0;
    // Removing the mean produces negative values, which need a signed floating-point type.
    cv::Mat centredA, centredB;
    a.convertTo(centredA, CV_64F, 1.0, -meanA[0]);
    b.convertTo(centredB, CV_64F, 1.0, -meanB[0]);
    return centredA.dot(centredB) /
           (static_cast<double>(a.total()) * deviationA[0] * deviationB[0]);
}

void ObjectPresence::remember(const cv::Mat& gray, const cv::Rect& box) {
    scene_ = gray;
    first_ = box & cv::Rect(0, 0, gray.cols, gray.rows);
}

double ObjectPresence::backgroundLead(const cv::Mat& gray, const cv::Rect& box) const {
    if (scene_.empty() || gray.size() != scene_.size() || box.width <= 0 || box.height <= 0 ||
        first_.width < kSmallestSide || first_.height < kSmallestSide)
        return 0.0;
    const cv::Rect inside = box & cv::Rect(0, 0, gray.cols, gray.rows);
    // With a 40x40 box and 15 columns inside, 2 * 600 < 1600, so it gives no evidence.
    if (2 * inside.area() < box.area()) return 0.0;
    // The part of the object's first look that the inside part of the box corresponds to.
    const double sx = static_cast<double>(first_.width) / box.width;
    const double sy = static_cast<double>(first_.height) / box.height;
    // For a first box 50 wide and a box 100 wide starting at x = -20, sx is 0.5: the 80 visible
    // columns map to 40 columns starting 10 into the first box. The final intersection trims
    // rounding overshoot.
    const cv::Rect objectPart =
        cv::Rect(first_.x + static_cast<int>(std::lround((inside.x - box.x) * sx)),
                 first_.y + static_cast<int>(std::lround((inside.y - box.y) * sy)),
                 static_cast<int>(std::lround(inside.width * sx)),
                 static_cast<int>(std::lround(inside.height * sy))) &
        first_;
    if (objectPart.width < kSmallestSide || objectPart.height < kSmallestSide) return 0.0;

    const cv::Mat current = gray(inside);
    cv::Mat resized;
    // The correlation needs equal sizes, so the current pixels are scaled to the object part. The
    // background comparison uses the same rectangle in both frames and needs no scaling.
    cv::resize(current, resized, objectPart.size(), 0, 0, cv::INTER_AREA);
    const double object = normalizedCorrelation(resized, scene_(objectPart));
    const double background = normalizedCorrelation(current, scene_(inside));
    // Correlations of 0.9 with the background and 0.3 with the object give 0.6; a positive value
    // speaks against the box.
    return background - object;
}

}  // namespace velmora
