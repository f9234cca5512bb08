/*
 * Estimates a similarity transform between matched points by random sampling, and moves points and
 * rectangles by such transforms; small gray-image and statistics helpers stand beside this. The
 * estimator draws triples, fits each and counts the pairs the fit explains, then refits on the
 * largest such set and once more on the pairs within a residual limit. The fits go through
 * solveSimilarity, whose 2 x 3 double matrix apply then reads. For rectangles, transformRect
 * builds on decomposeTransformOnRect, which maps the corners with gTransformPoints.
 */
#include "zent/utility.h"

#include <array>
#include <cmath>
#include <iostream>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace zent {

namespace {

constexpr int kMaxIterations = 500;
constexpr int kMaxPickAttempts = 500;
constexpr float kMinPickDistance = 2.0f;  // L1 pixels between two picks of one sample
constexpr int kResidualBins = 100;
constexpr double kResidualBinWidth = 0.1;

float l1Distance(const cv::Point2f& p, const cv::Point2f& q) {
    return std::abs(p.x - q.x) + std::abs(p.y - q.y);
}

// True when p2 lies almost on the line through p0 and p1 (sine of the angle below 0.05).
bool nearlyCollinear(const cv::Point2f& p0, const cv::Point2f& p1, const cv::Point2f& p2) {
    const double e1x = p1.x - p0.x, e1y = p1.y - p0.y;
    const double e2x = p2.x - p0.x, e2y = p2.y - p0.y;
    const double cross = e1x * e2y - e1y * e2x;
    // Compares squares to avoid a root and a division: cross is the product of both lengths and
    // the sine, and 0.0025 is 0.05 squared. Coinciding points give 0 > 0, hence false, so
    // drawSample checks distances first.
    return 0.0025 * (e1x * e1x + e1y * e1y) * (e2x * e2x + e2y * e2y) > cross * cross;
}

cv::Point2d apply(const cv::Mat& m, const cv::Point2f& p) {
    const double* r0 = m.ptr<double>(0);
    const double* r1 = m.ptr<double>(1);
    return {r0[0] * p.x + r0[1] * p.y + r0[2], r1[0] * p.x + r1[1] * p.y + r1[2]};
}

// Draws three distinct, well-spread, non-collinear indices; false when 500 attempts for one
// of them do not yield a pick.
bool drawSample(cv::RNG& rng, const std::vector<cv::Point2f>& a, const std::vector<cv::Point2f>& b,
                std::array<int, 3>& picks) {
    const unsigned n = static_cast<unsigned>(a.size());
    for (int k = 0; k < 3; ++k) {
        bool picked = false;
        for (int attempt = 0; attempt < kMaxPickAttempts && !picked; ++attempt) {
            // The modulo needs at least one point; gEstimateRigidTransform returns earlier for
            // fewer than three.
            const int candidate = static_cast<int>(rng.next() % n);
            picked = true;
            // The spacing must hold in both sets, because two picks close together in either one
            // determine rotation and scale poorly. Picks at (0, 0) and (1, 0.5) are 1.5 apart and
            // are refused.
            for (int j = 0; j < k && picked; ++j) {
                const int earlier = picks[j];
                picked = candidate != earlier &&
                         l1Distance(a[candidate], a[earlier]) >= kMinPickDistance &&
                         l1Distance(b[candidate], b[earlier]) >= kMinPickDistance;
            }
            // Only the third pick can be tested for collinearity, as the test needs the two
            // earlier ones in place.
            if (picked && k == 2) {
                picked = !nearlyCollinear(a[picks[0]], a[picks[1]], a[candidate]) &&
                         !nearlyCollinear(b[picks[0]], b[picks[1]], b[candidate]);
            }
            if (picked) picks[k] = candidate;
        }
        if (!picked) return false;
    }
    return true;
}

// Copies the chosen pairs into contiguous arrays, because solveSimilarity takes plain pointers and
// a count.
cv::Mat fitOn(const std::vector<int>& indices, const std::vector<cv::Point2f>& a,
              const std::vector<cv::Point2f>& b) {
    std::vector<cv::Point2f> subsetA, subsetB;
    subsetA.reserve(indices.size());
    subsetB.reserve(indices.size());
    for (const int i : indices) {
        subsetA.push_back(a[i]);
        subsetB.push_back(b[i]);
    }
    cv::Mat m;
    solveSimilarity(subsetA.data(), subsetB.data(), static_cast<int>(indices.size()), m);
    return m;
}

}  // namespace

double residualQuantile(const std::vector<double>& residuals, double ratio) {
    std::array<int, kResidualBins> histogram{};
    for (const double r : residuals) {
        // The range test runs on the double, before the cast, so a huge or NaN residual is skipped
        // and never converted to an int. Residuals are distances, so the index does not go below
        // 0; 0.25 lands in bin 2.
        const double bin = std::floor(r / kResidualBinWidth);
        if (bin < kResidualBins) ++histogram[static_cast<int>(bin)];
    }
    // Ten residuals with a ratio of 0.8 need 4 covered. With 3 in bin 0 and 2 in bin 1, the loop
    // adds one bin, reaches 5 and stops at j = 2, which gives 0.2, the upper edge of the last bin
    // counted.
    const double needed = residuals.size() * ratio * 0.5;
    int covered = histogram[0];
    int j = 1;
    while (covered < needed && j < kResidualBins)
        covered += histogram[j++];
    return j * kResidualBinWidth;
}

void gTransformPoints(const cv::Mat& transform, const std::vector<cv::Point2f>& src,
                      std::vector<cv::Point2f>& dst, bool verbose) {
    if (transform.empty()) return;
    if (transform.rows == 2 && transform.cols == 3) {
        cv::transform(src, dst, transform);
    } else if (transform.rows == 3 && transform.cols == 3) {
        cv::perspectiveTransform(src, dst, transform);
    } else if (verbose) {
        std::cout << "Error: invalid transform matrix in gTransformPoints" << std::endl;
    }
}

// Sums up the normal equations of bx = p * x - q * y + tx and by = q * x + p * y + ty, so a 4 x 4
// system remains whatever n is. Mapping (0, 0) to (2, 3) and (1, 0) to (2, 4) gives p = 0, q = 1,
// tx = 2, ty = 3.
void solveSimilarity(const cv::Point2f* a, const cv::Point2f* b, int n, cv::Mat& transform) {
    double s = 0, sx = 0, sy = 0, rp = 0, rq = 0, sumX = 0, sumY = 0;
    for (int i = 0; i < n; ++i) {
        const double x = a[i].x, y = a[i].y, bx = b[i].x, by = b[i].y;
        s += x * x + y * y;
        sx += x;
        sy += y;
        rp += x * bx + y * by;
        rq += x * by - y * bx;
        sumX += bx;
        sumY += by;
    }
    const cv::Matx44d system(s, 0, sx, sy,   //
                             0, s, -sy, sx,  //
                             sx, -sy, n, 0,  //
                             sy, sx, 0, n);
    const cv::Vec4d rhs(rp, rq, sumX, sumY);
    cv::Vec4d unknowns;
    // SVD still yields a least-squares answer when the system is singular, as it is when all
    // points of a coincide.
    cv::solve(system, rhs, unknowns, cv::DECOMP_SVD);
    const double p = unknowns[0], q = unknowns[1];
    transform.create(2, 3, CV_64F);
    double* r0 = transform.ptr<double>(0);
    double* r1 = transform.ptr<double>(1);
    // p and q are the scale times the cosine and sine of the rotation. Using the same two in both
    // rows rules out shear and mirroring.
    r0[0] = p, r0[1] = -q, r0[2] = unknowns[2];
    r1[0] = q, r1[1] = p, r1[2] = unknowns[3];
}

cv::Mat gEstimateRigidTransform(const std::vector<cv::Point2f>& a,
                                const std::vector<cv::Point2f>& b, double& threshold,
                                double ratio) {
    if (a.size() != b.size()) {
        cv::error(cv::Exception(cv::Error::StsUnmatchedSizes,
                                "Both input arrays must have the same size",
                                "zent::gEstimateRigidTransform", "utility", __LINE__));
    }
    const int n = static_cast<int>(a.size());
    if (n < 3) return cv::Mat();

    cv::RNG rng(~0ULL);  // every call starts from the same state: results are reproducible
    std::vector<int> inliers, best;
    inliers.reserve(n);
    std::array<int, 3> picks{};
    cv::Mat m;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        // A failed draw uses up one iteration, so tightly bunched points end the search with best
        // still empty.
        if (!drawSample(rng, a, b, picks)) continue;
        const cv::Point2f sampleA[3] = {a[picks[0]], a[picks[1]], a[picks[2]]};
        const cv::Point2f sampleB[3] = {b[picks[0]], b[picks[1]], b[picks[2]]};
        solveSimilarity(sampleA, sampleB, 3, m);
        inliers.clear();
        for (int i = 0; i < n; ++i) {
            const cv::Point2d mapped = apply(m, a[i]);
            if (std::abs(mapped.x - b[i].x) + std::abs(mapped.y - b[i].y) < threshold)
                inliers.push_back(i);
        }
        // On a tie the earlier set stays. A set that reaches half of the points is larger than
        // those before it, which would have ended the loop otherwise, so best holds it at the
        // break.
        if (inliers.size() > best.size()) best = inliers;
        if (static_cast<double>(inliers.size()) >= 0.5 * n) break;
    }
    // With 100 points the share rule asks for 20 inliers; with 10 points it would accept 2, so the
    // minimum of three decides.
    if (best.size() < 3 || static_cast<double>(best.size()) < 0.2 * n) return cv::Mat();

    m = fitOn(best, a, b);
    std::vector<double> residuals(n);
    for (int i = 0; i < n; ++i) {
        const cv::Point2d mapped = apply(m, a[i]);
        // All points are measured here, inliers or not, and by Euclidean distance where the
        // sampling used L1: a miss of (3, 4) counts as 5 here and as 7 there.
        residuals[i] = std::hypot(mapped.x - b[i].x, mapped.y - b[i].y);
    }
    const double quantile = residualQuantile(residuals, ratio);

    // The caller's threshold must be read before the next line replaces it. With a threshold of 5
    // and a quantile of 0.4 the limit is min(5, 0.8) = 0.8, and the caller gets back 1.2.
    const double finalLimit = std::min(threshold, 2.0 * quantile);
    threshold = 3.0 * quantile;
    std::vector<int> finalInliers;
    for (int i = 0; i < n; ++i)
        if (residuals[i] < finalLimit) finalInliers.push_back(i);
    // With fewer than three pairs left, the fit on best stands.
    if (finalInliers.size() >= 3) m = fitOn(finalInliers, a, b);
    return m;
}

std::optional<RectMotion> decomposeTransformOnRect(const cv::Mat& transform,
                                                   const cv::Rect_<float>& rect) {
    if (transform.empty()) return std::nullopt;
    const std::vector<cv::Point2f> k = {{rect.x, rect.y},
                                        {rect.x + rect.width, rect.y},
                                        {rect.x + rect.width, rect.y + rect.height},
                                        {rect.x, rect.y + rect.height}};
    // Starting from the original corners makes a matrix of unsupported shape act as no motion:
    // scales 1, shift and angle 0.
    std::vector<cv::Point2f> d = k;
    gTransformPoints(transform, k, d);
    const auto length = [](const cv::Point2f& p, const cv::Point2f& q) {
        return std::hypot(p.x - q.x, p.y - q.y);
    };
    RectMotion motion;
    // Width and height must be nonzero, since the original edge lengths are divisors. A top edge
    // going from 10 to 12 and a bottom edge from 10 to 14 give (1.2 + 1.4) / 2 = 1.3.
    motion.scaleX =
        (length(d[1], d[0]) / length(k[1], k[0]) + length(d[2], d[3]) / length(k[2], k[3])) / 2.0f;
    motion.scaleY =
        (length(d[3], d[0]) / length(k[3], k[0]) + length(d[2], d[1]) / length(k[2], k[1])) / 2.0f;
    cv::Point2f shift(0.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
        shift += d[i] - k[i];
    motion.dx = shift.x / 4.0f;
    motion.dy = shift.y / 4.0f;
    motion.angle = std::atan2(d[1].y - d[0].y, d[1].x - d[0].x);
    return motion;
}

cv::Rect_<float> transformRect(const cv::Mat& transform, const cv::Rect_<float>& rect) {
    const std::optional<RectMotion> motion = decomposeTransformOnRect(transform, rect);
    if (!motion) return {0.0f, 0.0f, 0.0f, 0.0f};
    // One averaged scale keeps the aspect ratio, and the angle is not used, so the result stays
    // axis-aligned. For (0, 0, 10, 20) with scales 1.2 and 1.0 and a shift of (5, 0), s is 1.1 and
    // the result is (4.5, -1, 11, 22).
    const float s = (motion->scaleX + motion->scaleY) / 2.0f;
    return {rect.x + rect.width / 2 + motion->dx - rect.width * s / 2,
            rect.y + rect.height / 2 + motion->dy - rect.height * s / 2, rect.width * s,
            rect.height * s};
}

void toGray(const cv::Mat& src, cv::Mat& dst, bool equalize) {
    if (src.channels() > 1)
        cv::cvtColor(src, dst, cv::COLOR_BGR2GRAY);
    else
        src.copyTo(dst);
    if (equalize) cv::equalizeHist(dst, dst);
}

MeanStdDev regionMeanStdDev(const cv::Mat& image, const cv::Rect& rect) {
    // Clipping comes first because taking a submatrix that reaches outside the image raises an
    // OpenCV error.
    const cv::Rect inside = rect & cv::Rect(0, 0, image.cols, image.rows);
    if (inside.empty()) return {};
    cv::Mat gray;
    toGray(image(inside), gray, false);
    cv::Scalar mean, stddev;
    cv::meanStdDev(gray, mean, stddev);
    return {mean[0], stddev[0]};
}

RmsBelow rmsBelow(const std::vector<double>& values, double limit) {
    double sumOfSquares = 0.0;
    int count = 0;
    for (const double v : values) {
        // A value equal to the limit counts. For 3, 4 and 10 with a limit of 5, the result is
        // sqrt(25 / 2), about 3.54, with a count of 2.
        if (v > limit) continue;
        sumOfSquares += v * v;
        ++count;
    }
    return {count ? std::sqrt(sumOfSquares / count) : 0.0, count};
}

void resizeMaskNearest(CTypedMatrix<unsigned char>& mask, int rows, int cols) {
    if (mask.rows == rows && mask.cols == cols) return;
    // The result needs its own buffer, since mask.resize below does not preserve the contents. If
    // the old mask is empty, this zero fill becomes the new mask.
    cv::Mat resampled(rows, cols, CV_8U, cv::Scalar(0));
    if (mask.elementCount() && rows > 0 && cols > 0) {
        // This header borrows the mask's memory without copying, so the mask must not be reshaped
        // until the resampling is done.
        const cv::Mat old(mask.rows, mask.cols, CV_8U, mask.data);
        cv::resize(old, resampled, resampled.size(), 0, 0, cv::INTER_NEAREST);
    }
    mask.resize(rows, cols);
    // A newly allocated Mat has no gaps between rows, so datastart to dataend spans exactly rows *
    // cols bytes.
    if (mask.elementCount()) std::copy(resampled.datastart, resampled.dataend, mask.data);
}

}  // namespace zent
