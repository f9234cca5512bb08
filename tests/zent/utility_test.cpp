/*
 * Tests the geometry, image and statistics helpers, mostly by building inputs from a known motion
 * or pattern and comparing the result with values worked out by hand or by OpenCV. The transform
 * tests share one route: similarity() makes the true matrix, mapped() applies it to points, and
 * the function under test must recover it. Random inputs for the estimator come from fixed seeds,
 * so its runs repeat. Failure cases also check what happens to output arguments, since callers can
 * see those after an unsuccessful call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "zent/utility.h"

namespace {

using Points = std::vector<cv::Point2f>;

// [s cos a, -s sin a, tx; s sin a, s cos a, ty]
cv::Mat similarity(double scale, double degrees, double tx, double ty) {
    // OpenCV gives pi as CV_PI and std::cos takes radians. With 90 degrees the matrix sends (1, 0)
    // to (0, 1), which is a clockwise turn on an image whose y axis points down.
    const double a = degrees * CV_PI / 180.0;
    return (cv::Mat_<double>(2, 3) << scale * std::cos(a), -scale * std::sin(a), tx,
            scale * std::sin(a), scale * std::cos(a), ty);
}

Points mapped(const cv::Mat& transform, const Points& points) {
    // cv::transform keeps the depth of its source, so the mapped points are rounded to float and a
    // matrix recovered from them can only match within a tolerance.
    Points out;
    cv::transform(points, out, transform);
    return out;
}

// Lists the points row by row from (20, 30), so index i is column i % cols of row i / cols.
Points gridPoints(int cols, int rows, float step) {
    Points points;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            points.emplace_back(20 + c * step, 30 + r * step);
    return points;
}

// The threshold is both input and output: it goes in as 5.0 and must come back as 0.3 when the
// pairs fit exactly. Three pairs are enough for a result here.
TEST(EstimateRigidTransformTest, ThreeExactPairsGiveTheirSimilarityAndTheFinestThreshold) {
    const cv::Mat truth = similarity(1.5, 30, 5, -3);
    const Points a = {{10, 10}, {60, 15}, {30, 70}};
    double threshold = 5.0;
    const cv::Mat m = zent::gEstimateRigidTransform(a, mapped(truth, a), threshold, 1.0);
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.type(), CV_64F);
    EXPECT_LT(cv::norm(m, truth, cv::NORM_INF), 1e-5);  // the points are floats
    EXPECT_DOUBLE_EQ(threshold, 3 * 0.1);
}

TEST(EstimateRigidTransformTest, IgnoresOutliers) {
    const cv::Mat truth = similarity(0.8, -12, 40, 25);
    const Points a = gridPoints(8, 5, 9.0f);
    Points b = mapped(truth, a);
    // The fixed seed keeps the outliers the same on each run. Both shifts are at least 15 px in
    // size, far beyond the threshold of 5, so no moved point can pass as a match for the true
    // motion.
    cv::RNG rng(3);
    for (int i = 0; i < 12; ++i)  // about a quarter of the points follow another motion
        b[i * 3] += cv::Point2f(rng.uniform(15.f, 40.f), rng.uniform(-40.f, -15.f));
    double threshold = 5.0;
    const cv::Mat m = zent::gEstimateRigidTransform(a, b, threshold, 1.0);
    ASSERT_FALSE(m.empty());
    EXPECT_LT(cv::norm(m, truth, cv::NORM_INF), 1e-4);
    EXPECT_NEAR(threshold, 0.3, 1e-9);
}

// Compares with exact equality on purpose: any random picking inside the estimator must start from
// the same state on each call, or two calls on this noisy data could differ in the last digits.
TEST(EstimateRigidTransformTest, EqualCallsGiveIdenticalResults) {
    const Points a = gridPoints(10, 6, 7.0f);
    Points b = mapped(similarity(1.1, 8, -6, 12), a);
    cv::RNG rng(11);
    for (cv::Point2f& p : b)
        p += cv::Point2f(rng.gaussian(0.6), rng.gaussian(0.6));
    // Moves indices 0, 4, up to 56, which is 15 of the 60 points, all by the same vector. These
    // outliers therefore agree with each other on a rival motion, and the larger group has to win.
    for (int i = 0; i < 15; ++i)
        b[i * 4] += cv::Point2f(25, -18);

    double firstThreshold = 4.0, secondThreshold = 4.0;
    const cv::Mat first = zent::gEstimateRigidTransform(a, b, firstThreshold, 1.4);
    const cv::Mat second = zent::gEstimateRigidTransform(a, b, secondThreshold, 1.4);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(cv::norm(first, second, cv::NORM_INF), 0.0);
    EXPECT_EQ(firstThreshold, secondThreshold);
    EXPECT_GT(firstThreshold, 0.3);  // the noise spreads the residuals over several bins
}

// One input for which no transform may be returned. The name serves both as the test's suffix and
// as its printed form, so it must be unique and usable in a test name.
struct UnusablePoints {
    std::string name;
    Points a;
    Points b;
};

// GoogleTest finds this overload through the argument's type and prints the name in place of the
// raw contents of the struct.
void PrintTo(const UnusablePoints& points, std::ostream* out) {
    *out << points.name;
}

class EstimateRigidTransformFailureTest : public ::testing::TestWithParam<UnusablePoints> {};

TEST_P(EstimateRigidTransformFailureTest, GivesNoTransformAndKeepsTheThreshold) {
    double threshold = 0.5;
    const cv::Mat m = zent::gEstimateRigidTransform(GetParam().a, GetParam().b, threshold, 1.0);
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(threshold, 0.5);
}

Points shifted(const Points& points, cv::Point2f by) {
    Points out = points;
    for (cv::Point2f& p : out)
        p += by;
    return out;
}

// Each step is (6, 3), so all twelve points lie on one line. Shifting them is an exact similarity,
// yet the estimator must still reject them because no three of them span a triangle.
Points onOneLine() {
    Points line;
    for (int i = 0; i < 12; ++i)
        line.emplace_back(5.0f + 6 * i, 10.0f + 3 * i);
    return line;
}

// Two sets of 20 random points each, unrelated to each other.
UnusablePoints noCommonMotion() {
    cv::RNG rng(5);
    UnusablePoints unrelated{"NoCommonMotion", {}, {}};
    for (int i = 0; i < 20; ++i) {
        unrelated.a.emplace_back(rng.uniform(0.f, 200.f), rng.uniform(0.f, 200.f));
        unrelated.b.emplace_back(rng.uniform(0.f, 200.f), rng.uniform(0.f, 200.f));
    }
    return unrelated;
}

// The cases fail for different reasons: too few pairs, no usable triangle, points too close
// together in either set, and no motion shared by enough points. In the second close case 20 px
// shrinks to 1.5 px, so checking the first set alone would miss it.
INSTANTIATE_TEST_SUITE_P(
    Cases, EstimateRigidTransformFailureTest,
    ::testing::Values(UnusablePoints{"TwoPairs", {{0, 0}, {30, 5}}, {{1, 1}, {31, 6}}},
                      UnusablePoints{"Collinear", onOneLine(), shifted(onOneLine(), {4, -2})},
                      // Exact similarities whose three points are partly 1.5 px apart (L1), in the
                      // first set or, after shrinking, in the second.
                      UnusablePoints{"CloseInFirstSet",
                                     {{0, 0}, {1, 0.5f}, {10, 30}},
                                     {{3, 3}, {4, 3.5f}, {13, 33}}},
                      UnusablePoints{"CloseInSecondSet",
                                     {{0, 0}, {20, 0}, {0, 20}},
                                     {{5, 5}, {6.5f, 5}, {5, 6.5f}}},
                      noCommonMotion()),
    [](const auto& info) { return info.param.name; });

// The counterpart of the close cases above: an L1 distance of 1.5 px is refused, while (0, 0) and
// (2, 0), exactly 2 px apart, must pass. The limit is therefore inclusive.
TEST(EstimateRigidTransformTest, PicksExactlyTwoPixelsApartAreAllowed) {
    const Points a = {{0, 0}, {2, 0}, {0, 10}};
    double threshold = 5.0;
    EXPECT_FALSE(zent::gEstimateRigidTransform(a, shifted(a, {1, 1}), threshold, 1.0).empty());
}

TEST(EstimateRigidTransformTest, DifferentLengthsRaiseTheLibraryError) {
    double threshold = 5.0;
    try {
        zent::gEstimateRigidTransform({{0, 0}, {1, 1}, {2, 5}}, {{0, 0}, {1, 1}}, threshold, 1.0);
        FAIL() << "no exception";
    } catch (const cv::Exception& e) {
        // This is OpenCV's code for unmatched sizes (StsUnmatchedSizes). The checks cover the
        // text, function and file fields too, so changing any of them breaks this test.
        EXPECT_EQ(e.code, -209);
        EXPECT_EQ(e.err, "Both input arrays must have the same size");
        EXPECT_EQ(e.func, "zent::gEstimateRigidTransform");
        EXPECT_EQ(e.file, "utility");
    }
    EXPECT_EQ(threshold, 5.0);
}

TEST(SolveSimilarityTest, FitsExactPairsAndStaysFiniteForOnePointRepeated) {
    const cv::Mat truth = similarity(2.0, 45, -7, 3);
    const Points a = gridPoints(4, 3, 10.0f);
    const Points b = mapped(truth, a);
    cv::Mat m;
    zent::solveSimilarity(a.data(), b.data(), static_cast<int>(a.size()), m);
    EXPECT_LT(cv::norm(m, truth, cv::NORM_INF), 1e-5);

    // One repeated pair fixes neither scale nor rotation, so the least-squares system is singular.
    // The solver must still return finite numbers that carry (5, 5) to (8, 9).
    const Points same(5, cv::Point2f(5, 5));
    const Points target(5, cv::Point2f(8, 9));
    // The matrix from the first fit is passed in again and must be overwritten: left as it was, it
    // would send (5, 5) to about (-7, 17.1).
    zent::solveSimilarity(same.data(), target.data(), 5, m);
    ASSERT_TRUE(cv::checkRange(m));
    const Points moved = mapped(m, {same[0]});
    EXPECT_NEAR(moved[0].x, 8, 1e-6);
    EXPECT_NEAR(moved[0].y, 9, 1e-6);
}

struct TransformPointsCase {
    std::string name;
    cv::Mat transform;
    bool verbose;
    Points expected;
    std::string printed;
};

void PrintTo(const TransformPointsCase& c, std::ostream* out) {
    *out << c.name;
}

class TransformPointsTest : public ::testing::TestWithParam<TransformPointsCase> {};

TEST_P(TransformPointsTest, MapsOrLeavesTheDestination) {
    const Points source = {{1, 2}, {4, -1}};
    // Starts with one marker point while the source has two, so an untouched destination differs
    // from a written one in both size and values.
    Points destination = {{-9, -9}};
    ::testing::internal::CaptureStdout();
    zent::gTransformPoints(GetParam().transform, source, destination, GetParam().verbose);
    // Fetching the text also ends the capture. It has to happen before the ASSERT below, which
    // leaves the test on failure and would otherwise keep stdout captured for the next case.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), GetParam().printed);
    ASSERT_EQ(destination.size(), GetParam().expected.size());
    for (size_t i = 0; i < destination.size(); ++i) {
        EXPECT_NEAR(destination[i].x, GetParam().expected[i].x, 1e-5);
        EXPECT_NEAR(destination[i].y, GetParam().expected[i].y, 1e-5);
    }
}

// An empty matrix is ignored silently even with verbose set, whereas a wrong shape prints a
// message only when verbose. In the affine case x' = 10 - y and y' = x, so (1, 2) becomes (8, 1).
// In the projective case (4, -1) has w = 3 and becomes (4/3, -1/3).
INSTANTIATE_TEST_SUITE_P(
    Shapes, TransformPointsTest,
    ::testing::Values(
        TransformPointsCase{"Empty", cv::Mat(), true, {{-9, -9}}, ""},
        TransformPointsCase{"Affine", similarity(1, 90, 10, 0), true, {{8, 1}, {11, 4}}, ""},
        // w = 0.5 x + 1 divides the affine part.
        TransformPointsCase{"Projective",
                            (cv::Mat_<double>(3, 3) << 1, 0, 0, 0, 1, 0, 0.5, 0, 1),
                            true,
                            {{1 / 1.5f, 2 / 1.5f}, {4 / 3.0f, -1 / 3.0f}},
                            ""},
        TransformPointsCase{"ThreeByFour",
                            cv::Mat::eye(3, 4, CV_64F),
                            true,
                            {{-9, -9}},
                            "Error: invalid transform matrix in gTransformPoints\n"},
        TransformPointsCase{"ThreeByFourQuiet", cv::Mat::eye(3, 4, CV_64F), false, {{-9, -9}}, ""}),
    [](const auto& info) { return info.param.name; });

TEST(TransformRectTest, MovesTheCentreAndScalesUniformly) {
    // The matrix maps (x, y) to (-2y, 2x), which makes the expected values easy to follow by hand.
    const cv::Mat quarterTurnTimesTwo = similarity(2, 90, 0, 0);
    const cv::Rect_<float> rect(10, 0, 10, 20);
    const std::optional<zent::RectMotion> motion =
        zent::decomposeTransformOnRect(quarterTurnTimesTwo, rect);
    ASSERT_TRUE(motion);
    EXPECT_NEAR(motion->scaleX, 2.0, 1e-5);
    EXPECT_NEAR(motion->scaleY, 2.0, 1e-5);
    EXPECT_NEAR(motion->dx, -35.0, 1e-4);  // corner centre (15, 10) -> (-20, 30)
    EXPECT_NEAR(motion->dy, 20.0, 1e-4);
    EXPECT_NEAR(motion->angle, CV_PI / 2, 1e-5);

    // The size is scaled but not turned: 10 x 20 becomes 20 x 40 around the new centre (-20, 30),
    // giving the corner (-20 - 10, 30 - 20) = (-30, 10). The quarter turn does not swap width and
    // height.
    const cv::Rect_<float> moved = zent::transformRect(quarterTurnTimesTwo, rect);
    EXPECT_NEAR(moved.x, -30.0, 1e-4);
    EXPECT_NEAR(moved.y, 10.0, 1e-4);
    EXPECT_NEAR(moved.width, 20.0, 1e-4);
    EXPECT_NEAR(moved.height, 40.0, 1e-4);

    // Without a transform the two functions answer differently: one gives no motion at all, the
    // other a rectangle of zeros instead of the unchanged input.
    EXPECT_FALSE(zent::decomposeTransformOnRect(cv::Mat(), rect));
    EXPECT_EQ(zent::transformRect(cv::Mat(), rect), cv::Rect_<float>(0, 0, 0, 0));
}

TEST(ToGrayTest, ConvertsColourCopiesGrayAndEqualisesOnRequest) {
    cv::Mat colour(4, 4, CV_8UC3);
    // Keeping the channels below 120 leaves the upper gray levels empty, so equalising has room to
    // stretch the image and its result can be told from the plain conversion.
    cv::randu(colour, 0, 120);
    cv::Mat expected, gray;
    cv::cvtColor(colour, expected, cv::COLOR_BGR2GRAY);
    zent::toGray(colour, gray, false);
    EXPECT_EQ(cv::norm(gray, expected, cv::NORM_INF), 0.0);

    cv::Mat copy;
    zent::toGray(expected, copy, false);
    // If gray input were passed on as a shared cv::Mat header, clearing the copy would clear the
    // source as well.
    copy.setTo(0);
    EXPECT_GT(cv::countNonZero(expected), 0);  // the source is not shared with the copy

    cv::Mat equalised, reference;
    zent::toGray(colour, equalised, true);
    cv::equalizeHist(expected, reference);
    EXPECT_EQ(cv::norm(equalised, reference, cv::NORM_INF), 0.0);
    EXPECT_EQ(equalised.type(), CV_8UC1);
}

TEST(RegionMeanStdDevTest, MeasuresOnlyTheRegionInsideTheImage) {
    cv::Mat image(10, 10, CV_8UC3, cv::Scalar::all(0));
    // With the left half at 0 and the right half at 100, the mean is 50 and each pixel is 50 away
    // from it, hence a deviation of 50. The clipped rectangle becomes columns 5 to 9 of all ten
    // rows, where the value is constant.
    image.colRange(5, 10).setTo(cv::Scalar::all(100));
    const struct {
        cv::Rect rect;
        double mean, stddev;
    } cases[] = {{{0, 0, 10, 10}, 50, 50},
                 {{5, -3, 10, 20}, 100, 0},  // clipped to the right half
                 {{20, 20, 5, 5}, 0, 0}};    // outside: nothing to measure
    for (const auto& c : cases) {
        const zent::MeanStdDev stats = zent::regionMeanStdDev(image, c.rect);
        EXPECT_NEAR(stats.mean, c.mean, 1e-9) << c.rect;
        EXPECT_NEAR(stats.stddev, c.stddev, 1e-9) << c.rect;
    }
}

// The limit itself counts: for 1, 2, 10 with limit 2 the result is sqrt((1 + 4) / 2) = sqrt(2.5)
// over two values. When no value qualifies the rms must be 0, not the NaN of a division by zero.
TEST(RmsBelowTest, CountsValuesUpToTheLimit) {
    const struct {
        std::vector<double> values;
        double limit;
        double rms;
        int count;
    } cases[] = {{{1, 2, 10}, 2, std::sqrt(2.5), 2},
                 {{3, 4}, 5, std::sqrt(12.5), 2},
                 {{6, 7}, 5, 0, 0},
                 {{}, 5, 0, 0}};
    for (const auto& c : cases) {
        const zent::RmsBelow result = zent::rmsBelow(c.values, c.limit);
        EXPECT_DOUBLE_EQ(result.rms, c.rms);
        EXPECT_EQ(result.count, c.count);
    }
}

TEST(ResizeMaskNearestTest, ResamplesToTheNewShapeOnly) {
    zent::CTypedMatrix<unsigned char> mask(2, 2, 0);
    mask.rowPtrs[0][0] = 1;
    mask.rowPtrs[1][1] = 1;
    zent::resizeMaskNearest(mask, 4, 6);
    ASSERT_EQ(mask.rows, 4);
    ASSERT_EQ(mask.cols, 6);
    // Each source cell grows to two rows by three columns. The comparison is true in the top left
    // and bottom right blocks, which come from the two cells set to 1: (0, 0) and (3, 5) give 1,
    // while (0, 4) gives 0.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(mask.rowPtrs[r][c], (r < 2) == (c < 3) ? 1 : 0) << r << "," << c;

    // Resizing to the current shape must keep the same block, so pointers into the mask stay
    // valid.
    unsigned char* const data = mask.data;
    zent::resizeMaskNearest(mask, 4, 6);
    EXPECT_EQ(mask.data, data);
    EXPECT_EQ(mask.rowPtrs[3][5], 1);

    // An empty mask has no cell to sample from, so the new cells must be filled with 0 rather than
    // left uninitialised.
    zent::CTypedMatrix<unsigned char> empty;
    zent::resizeMaskNearest(empty, 2, 3);
    ASSERT_EQ(empty.elementCount(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(empty.data[i], 0);
}

}  // namespace
