#pragma once

#include <optional>
#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include "zent/typed_matrix.h"

// Geometry for point trackers: a robust 2-D similarity estimator between point sets, its
// least-squares fit, applying transforms to points and rectangles, and small image and
// statistics helpers. Transforms are 2 x 3 double matrices [a, -b, tx; b, a, ty]; an empty
// cv::Mat means "no transform".
namespace zent {

// dst = T(src) for a 2 x 3 affine or 3 x 3 projective T. An empty T leaves dst alone; any
// other shape leaves dst alone and, when `verbose`, prints an error line.
void gTransformPoints(const cv::Mat& transform, const std::vector<cv::Point2f>& src,
                      std::vector<cv::Point2f>& dst, bool verbose = true);

// Robust similarity mapping a onto b (same length, else cv::Exception StsUnmatchedSizes).
// Samples triples with a fixed-seed generator, so equal calls give equal results. On success
// `threshold` becomes three times the residual quantile; on failure the result is empty and
// `threshold` keeps its value. `ratio` picks the quantile (share of points, times one half).
cv::Mat gEstimateRigidTransform(const std::vector<cv::Point2f>& a,
                                const std::vector<cv::Point2f>& b, double& threshold, double ratio);

// The smallest multiple of 0.1 pixel (at least 0.1, at most 10) that `ratio` / 2 of the
// residuals lie below, counted in 0.1-pixel bins; residuals of 10 pixels or more never count.
double residualQuantile(const std::vector<double>& residuals, double ratio);

// Least-squares similarity mapping a[0..n) onto b[0..n), written into `transform` (2 x 3).
void solveSimilarity(const cv::Point2f* a, const cv::Point2f* b, int n, cv::Mat& transform);

// How a transform moves a rectangle's corners.
struct RectMotion {
    float scaleX = 1.0f;  // mean stretch of the top and bottom edges
    float scaleY = 1.0f;  // mean stretch of the left and right edges
    float dx = 0.0f;      // mean corner displacement
    float dy = 0.0f;
    float angle = 0.0f;  // direction of the moved top edge, radians
};
// Nothing for an empty transform.
std::optional<RectMotion> decomposeTransformOnRect(const cv::Mat& transform,
                                                   const cv::Rect_<float>& rect);

// The rectangle with its centre moved by the mean corner displacement and its size scaled
// uniformly; (0, 0, 0, 0) for an empty transform.
cv::Rect_<float> transformRect(const cv::Mat& transform, const cv::Rect_<float>& rect);

// A single-channel 8-bit copy of a gray or blue-green-red image, equalised on request.
void toGray(const cv::Mat& src, cv::Mat& dst, bool equalize);

struct MeanStdDev {
    double mean = 0.0;
    double stddev = 0.0;
};
// Gray-value statistics of the part of `rect` inside `image`; zeros when they do not meet.
MeanStdDev regionMeanStdDev(const cv::Mat& image, const cv::Rect& rect);

struct RmsBelow {
    double rms = 0.0;  // root mean square of the values <= limit, 0 when there are none
    int count = 0;
};
RmsBelow rmsBelow(const std::vector<double>& values, double limit);

// Resamples `mask` to rows x cols with nearest-neighbour interpolation (no-op when equal).
void resizeMaskNearest(CTypedMatrix<unsigned char>& mask, int rows, int cols);

}  // namespace zent
