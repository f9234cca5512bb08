/*
 * Checks the numeric helpers behind the KCF tracker: arithmetic on spectra, planned transforms,
 * quadrant swapping, sub-cell peak search and edge-repeating crops. Spectra and crops are compared
 * with OpenCV or with a direct per-pixel rule, while swaps and peaks are compared with values
 * worked out by hand. The helpers share one convention: zero displacement sits in the cell at half
 * the rows and half the columns, which is where the quadrant swap puts it and where peak offsets
 * are measured from. Fixed random seeds make a failure repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <opencv2/core.hpp>

#include "tracking/kcf/crop_replicate.h"
#include "tracking/kcf/response_peak.h"
#include "tracking/kcf/spectra.h"

namespace velmora {
namespace {

cv::Mat randomSpectrum(int rows, int cols, unsigned seed) {
    cv::Mat spectrum(rows, cols, CV_32FC2);
    cv::RNG(seed).fill(spectrum, cv::RNG::UNIFORM, -2.0, 2.0);
    return spectrum;
}

// Multiplies a by b with OpenCV and divides by b again, which must give a back. Rounding errors
// grow where an element of b is close to zero, so this bound is wider than the one for the
// conjugate product.
TEST(SpectraTest, ComplexQuotientAndConjugateProductAgreeWithOpenCv) {
    const cv::Mat a = randomSpectrum(6, 8, 1);
    const cv::Mat b = randomSpectrum(6, 8, 2);
    cv::Mat product, quotient;
    cv::mulSpectrums(a, b, product, 0);
    divideSpectra(product, b, quotient);
    EXPECT_LT(cv::norm(quotient, a, cv::NORM_INF), 1e-4);

    cv::Mat conjugate;
    cv::mulSpectrums(a, b, conjugate, 0, true);
    cv::Mat sum = randomSpectrum(6, 8, 3);
    // Computed before the call, because addConjugateProduct accumulates a * conj(b) into sum in
    // place.
    const cv::Mat expected = sum + conjugate;
    addConjugateProduct(a, b, sum);
    EXPECT_LT(cv::norm(sum, expected, cv::NORM_INF), 1e-5);
}

TEST(SpectraTest, PlannedTransformsGiveWhatOpenCvsDftGives) {
    // One object is planned again for three shapes, so state left from an earlier size would spoil
    // the next one. Two shapes are not square, which exposes swapped rows and columns.
    GridTransforms transforms;
    for (const cv::Size size : {cv::Size(24, 24), cv::Size(12, 24), cv::Size(26, 6)}) {
        transforms.plan(size);
        cv::Mat plane(size, CV_32F);
        cv::RNG(7).fill(plane, cv::RNG::UNIFORM, -1.0, 1.0);
        cv::Mat spectrum, expectedSpectrum;
        transforms.forward(plane, spectrum);
        cv::dft(plane, expectedSpectrum, cv::DFT_COMPLEX_OUTPUT);
        EXPECT_EQ(cv::norm(spectrum, expectedSpectrum, cv::NORM_INF), 0.0) << size;

        cv::Mat back, expectedBack;
        transforms.inverse(spectrum, back);
        cv::dft(spectrum, expectedBack, cv::DFT_INVERSE | cv::DFT_SCALE | cv::DFT_REAL_OUTPUT);
        EXPECT_EQ(cv::norm(back, expectedBack, cv::NORM_INF), 0.0) << size;
        // The round trip needs the inverse scaled by the cell count; unscaled, a 24 x 24 plane
        // would come back 576 times too large.
        EXPECT_LT(cv::norm(back, plane, cv::NORM_INF), 1e-5) << size;
    }
}

TEST(SpectraTest, SwapQuadrantsMovesTheOriginToTheCentre) {
    cv::Mat map = cv::Mat::zeros(4, 6, CV_32F);
    map.at<float>(0, 0) = 1.0f;  // zero shift
    map.at<float>(0, 5) = 2.0f;  // one column to the left
    map.at<float>(3, 1) = 3.0f;  // one row up, one column right
    // With 4 rows and 6 columns each cell moves by 2 rows and 3 columns, wrapping round: (0, 5)
    // goes to row 2, column (5 + 3) mod 6 = 2.
    swapQuadrants(map);
    EXPECT_EQ(map.at<float>(2, 3), 1.0f);
    EXPECT_EQ(map.at<float>(2, 2), 2.0f);
    EXPECT_EQ(map.at<float>(1, 4), 3.0f);
    // 1 + 2 + 3: no value was lost or duplicated by the exchange.
    EXPECT_EQ(cv::sum(map)[0], 6.0);
}

// A 5 x 5 map of zeros with a few cells set, and where its peak is reported.
struct PeakCase {
    const char* name;
    // Points are (column, row), so {3, 1} is the fourth cell of the second row.
    std::vector<std::pair<cv::Point, float>> cells;
    // In cells from the middle cell (2, 2), positive to the right and downwards.
    cv::Point2f offset;
};

TEST(ResponsePeakTest, RefinesInsideTheMapAndNotOnItsBorder) {
    // An axis is refined only if the peak has neighbours on both sides along it. In "top corner"
    // the peak is in row 0, so y stays at -2 despite the 0.9 below it, while x still moves by 0.5
    // * (0 - 0.5) / (2 - 0.5) = -1/6.
    const std::vector<PeakCase> cases = {
        {"centre, no neighbours", {{{2, 2}, 1.0f}}, {0.0f, 0.0f}},
        // dx = 0.5 * (0.25 - 0.5) / (2 - 0.25 - 0.5) = -0.1; dy = 0.5 * 0.5 / 1.5
        {"interior",
         {{{3, 1}, 1.0f}, {{2, 1}, 0.5f}, {{4, 1}, 0.25f}, {{3, 2}, 0.5f}},
         {1.0f - 0.1f, -1.0f + 1.0f / 6.0f}},
        {"left border", {{{0, 2}, 1.0f}, {{1, 2}, 0.5f}, {{0, 3}, 0.5f}}, {-2.0f, 1.0f / 6.0f}},
        {"right border", {{{4, 1}, 1.0f}, {{3, 1}, 0.5f}}, {2.0f, -1.0f}},
        {"top corner",
         {{{2, 0}, 1.0f}, {{2, 1}, 0.9f}, {{1, 0}, 0.5f}},
         {1.0f / 3.0f - 0.5f, -2.0f}},
        {"bottom border", {{{1, 4}, 1.0f}, {{1, 3}, 0.7f}}, {-1.0f, 2.0f}},
        {"equal peaks: first in row order", {{{3, 3}, 1.0f}, {{1, 3}, 1.0f}}, {-1.0f, 1.0f}},
    };
    for (const PeakCase& c : cases) {
        cv::Mat response = cv::Mat::zeros(5, 5, CV_32F);
        for (const auto& [at, value] : c.cells)
            response.at<float>(at) = value;
        const ResponsePeak peak = findResponsePeak(response);
        EXPECT_EQ(peak.value, 1.0f) << c.name;
        EXPECT_NEAR(peak.offset.x, c.offset.x, 1e-6) << c.name;
        EXPECT_NEAR(peak.offset.y, c.offset.y, 1e-6) << c.name;
    }
}

// A blank patch gives a flat response; its first cell (the top-left) must not read as a jump
// of half the map up and to the left.
TEST(ResponsePeakTest, AFlatResponseShowsNoDisplacement) {
    for (const float level : {0.0f, 0.28f, -3.0f}) {
        // Taking the first cell of this 26 x 24 map literally would report a shift of (-13, -12).
        const ResponsePeak peak = findResponsePeak(cv::Mat(24, 26, CV_32F, cv::Scalar(level)));
        EXPECT_EQ(peak.offset, cv::Point2f(0, 0)) << level;
        EXPECT_EQ(peak.value, level);
    }
}

TEST(CropReplicateTest, OutsidePixelsRepeatTheNearestEdge) {
    cv::Mat image(6, 8, CV_8UC3);
    cv::RNG(5).fill(image, cv::RNG::UNIFORM, 0, 256);
    // The windows hang over single edges and corners, span the image in one or both directions, or
    // lie wholly outside it.
    const cv::Rect windows[] = {
        {-3, -2, 5, 4}, {5, 4, 6, 5},  {-2, 1, 12, 3},   {1, -4, 3, 14},
        {-9, 2, 4, 3},  {10, 8, 3, 2}, {-5, -5, 18, 16}, {2, 9, 4, 2},
    };
    cv::Mat padded;
    for (const cv::Rect& window : windows) {
        const cv::Mat crop = cropReplicate(image, window, padded);
        // Stops here on a wrong size, since the loops below index the crop by the window's
        // dimensions.
        ASSERT_EQ(crop.size(), window.size()) << window;
        for (int v = 0; v < window.height; ++v) {
            for (int u = 0; u < window.width; ++u) {
                // Window {-3, -2, 5, 4} starts at image pixel (0, 0), and its column 4 reads image
                // column 1.
                const int y = std::clamp(window.y + v, 0, image.rows - 1);
                const int x = std::clamp(window.x + u, 0, image.cols - 1);
                ASSERT_EQ(crop.at<cv::Vec3b>(v, u), image.at<cv::Vec3b>(y, x))
                    << window << " at " << u << "," << v;
            }
        }
    }

    const cv::Mat inside = cropReplicate(image, cv::Rect(2, 1, 4, 3), padded);
    // A window fully inside the image must be a view of it, not a copy: its data starts at row 1,
    // column 2 of the image itself.
    EXPECT_EQ(inside.data, image.ptr(1, 2));
}

}  // namespace
}  // namespace velmora
