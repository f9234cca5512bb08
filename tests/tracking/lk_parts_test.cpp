/*
 * Tests the separate steps of the Lucas-Kanade tracker without running any optical flow. The grid
 * functions choose the point spacing, lay points over a box, carry them to another box and smooth
 * a mask of cells. boxFromTransform turns an estimated 2 x 3 transform into the next box, or into
 * no result when the motion is implausible. Transforms are built by hand about a known centre, so
 * the expected boxes can be worked out on paper.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "tracking/lk/lk_grid.h"
#include "tracking/lk/lk_validation.h"

namespace {

using velmora::LKTrackerParams;

TEST(LkGridTest, StepsAdaptSoThatEachSideGetsTenToTwentyPoints) {
    const LKTrackerParams defaults;
    // A side gets side / step + 1 points in integer arithmetic, starting from step 4. Beyond 20
    // points the step becomes side / 18, below 10 it becomes side / 9: 200 gives 51 points, then
    // step 11 and 19 points; 10 gives 3 points, then step 1 and 11 points.
    const struct {
        int width, height;
        cv::Point steps;
    } cases[] = {{100, 60, {5, 4}},   // 26 columns are too many: 100 / 18
                 {30, 30, {3, 3}},    // 8 points are too few: 30 / 9
                 {200, 90, {11, 5}},  // both too many
                 {10, 76, {1, 4}},    // 76 / 4 + 1 = 20 rows is still fine
                 {60, 100, {4, 5}}};  // 60 / 4 + 1 = 16 fine; 26 rows too many
    for (const auto& c : cases)
        EXPECT_EQ(velmora::gridSteps(c.width, c.height, defaults), c.steps)
            << c.width << " x " << c.height;

    LKTrackerParams fixed;
    fixed.adaptive_grid = false;
    // Without adaptation the step stays 4, even though 100 pixels then get 26 columns.
    EXPECT_EQ(velmora::gridSteps(100, 60, fixed), cv::Point(4, 4));
}

TEST(LkGridTest, GridCoversTheBoxRowByRow) {
    // Both edges of the box carry points, hence 100 / 5 + 1 = 21 columns and 60 / 4 + 1 = 16 rows.
    // Index 21 is therefore the start of the second row.
    const velmora::PointGrid grid = velmora::buildGrid({50, 40, 100, 60}, {5, 4});
    EXPECT_EQ(grid.cols, 21);
    EXPECT_EQ(grid.rows, 16);
    ASSERT_EQ(grid.points.size(), 21u * 16u);
    EXPECT_EQ(grid.points[0], cv::Point2f(50, 40));
    EXPECT_EQ(grid.points[1], cv::Point2f(55, 40));
    EXPECT_EQ(grid.points[21], cv::Point2f(50, 44));
    EXPECT_EQ(grid.points.back(), cv::Point2f(150, 100));
}

TEST(LkGridTest, StretchingFollowsTheBoxSize) {
    velmora::PointGrid grid = velmora::buildGrid({0, 0, 40, 20}, {4, 2});
    // Each point keeps its relative place while the axes scale on their own: x by 60 / 40 and y by
    // 10 / 20. The point (4, 2) goes to (10 + 6, 5 + 1).
    velmora::stretchGrid(grid, {0, 0, 40, 20}, {10, 5, 60, 10});
    EXPECT_EQ(grid.points[0], cv::Point2f(10, 5));
    EXPECT_EQ(grid.points[1], cv::Point2f(16, 5));
    EXPECT_EQ(grid.points[grid.cols], cv::Point2f(10, 6));
    EXPECT_EQ(grid.points.back(), cv::Point2f(70, 15));
}

zent::CTypedMatrix<unsigned char> cellsOf(const std::vector<std::string>& rows) {
    // Takes the column count from the first row, so the list must not be empty and its rows must
    // have equal lengths.
    zent::CTypedMatrix<unsigned char> cells(static_cast<int>(rows.size()),
                                            static_cast<int>(rows[0].size()), 0);
    for (int r = 0; r < cells.rows; ++r)
        for (int c = 0; c < cells.cols; ++c)
            cells.rowPtrs[r][c] = rows[r][c] == '1';
    return cells;
}

TEST(LkGridTest, MajorityFilterCountsTheClippedNeighbourhood) {
    const struct {
        std::vector<std::string> before, after;
    } cases[] = {
        // Corners see 4 cells, edges 6, inner cells 9: a 2 x 2 block keeps only the cells
        // where it is a strict majority.
        {{"1100", "1100", "0000", "0000"}, {"1100", "1000", "0000", "0000"}},
        {{"101", "010", "101"}, {"000", "010", "000"}},
        {{"111", "111", "111"}, {"111", "111", "111"}},
        {{"000", "010", "000"}, {"000", "000", "000"}},
    };
    for (const auto& c : cases) {
        zent::CTypedMatrix<unsigned char> cells = cellsOf(c.before);
        // The filter works in place but has to count the values from before the call. In the
        // checkered case the centre survives with 5 of 9; if the corners above it were already
        // cleared, it would see 3 and vanish. Those corners go because 2 of 4 is no strict
        // majority.
        velmora::majorityFilter(cells);
        const zent::CTypedMatrix<unsigned char> expected = cellsOf(c.after);
        for (int i = 0; i < static_cast<int>(cells.elementCount()); ++i)
            EXPECT_EQ(cells.data[i], expected.data[i]) << "cell " << i << " of " << c.before[0];
    }
}

// x -> s * x + t about the point `centre`, optionally rotated.
cv::Mat scaleAbout(double scale, cv::Point2d centre, cv::Point2d shift = {}, double degrees = 0) {
    const double a = degrees * CV_PI / 180.0;
    const double p = scale * std::cos(a), q = scale * std::sin(a);
    // The last column is chosen so that `centre` itself lands on centre + shift, whatever the
    // scale and angle.
    return (cv::Mat_<double>(2, 3) << p, -q, centre.x - p * centre.x + q * centre.y + shift.x, q, p,
            centre.y - q * centre.x - p * centre.y + shift.y);
}

struct ValidationCase {
    std::string name;
    cv::Mat transform;
    cv::Rect_<float> modelBox;
    // Width of the box the track began with; the limit on total growth is measured against it, not
    // against the model box.
    float initialWidth;
    // False passes no previous box, which leaves out the limits on change between frames.
    bool frameToFrame;  // compare with the model box as the previous box
    // Empty means that the transform must be rejected.
    std::optional<cv::Rect_<float>> expected;
};

void PrintTo(const ValidationCase& c, std::ostream* out) {
    *out << c.name;
}

class BoxFromTransformTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(BoxFromTransformTest, AcceptsPlausibleMotionOnly) {
    const ValidationCase& c = GetParam();
    const std::optional<cv::Rect_<float>> box =
        velmora::boxFromTransform(c.transform, c.modelBox, c.initialWidth,
                                  c.frameToFrame ? &c.modelBox : nullptr, LKTrackerParams());
    // Stops on a mismatch, because the lines below read both optionals.
    ASSERT_EQ(box.has_value(), c.expected.has_value());
    if (!box) return;
    EXPECT_NEAR(box->x, c.expected->x, 1e-3);
    EXPECT_NEAR(box->y, c.expected->y, 1e-3);
    EXPECT_NEAR(box->width, c.expected->width, 1e-3);
    EXPECT_NEAR(box->height, c.expected->height, 1e-3);
    // Holds for accepted boxes even when their size was raised or capped: width and height change
    // together.
    EXPECT_NEAR(box->width / box->height, c.modelBox.width / c.modelBox.height, 1e-4);
}

const cv::Rect_<float> kModel(100, 100, 100, 50);
// The middle of kModel, so scaling about it leaves the box centred where it was.
const cv::Point2d kCentre(150, 125);

// The quarter turn sends the centre (150, 125) to (-125, 150), and a 100 x 50 box around that
// starts at (-175, 125). In the capped case the box would be 100 wide against a first width of 20;
// held at 80 x 40 around (25, 12.5), it starts at (-15, -7.5).
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxFromTransformTest,
    ::testing::Values(
        ValidationCase{"Identity", scaleAbout(1, kCentre), kModel, 100, true, kModel},
        ValidationCase{"Grow15Percent", scaleAbout(1.15, kCentre), kModel, 100, true,
                       cv::Rect_<float>(92.5f, 96.25f, 115, 57.5f)},
        ValidationCase{"Grow25Percent", scaleAbout(1.25, kCentre), kModel, 100, true, {}},
        ValidationCase{"Shrink25Percent", scaleAbout(0.75, kCentre), kModel, 100, true, {}},
        ValidationCase{"Shift299", scaleAbout(1, kCentre, {299, 0}), kModel, 100, true,
                       cv::Rect_<float>(399, 100, 100, 50)},
        ValidationCase{"Shift301", scaleAbout(1, kCentre, {0, 301}), kModel, 100, true, {}},
        ValidationCase{"Shift301WithoutFrameToFrame", scaleAbout(1, kCentre, {0, 301}), kModel, 100,
                       false, cv::Rect_<float>(100, 401, 100, 50)},
        // A rotation moves the centre but keeps the size and the axes of the box.
        ValidationCase{"QuarterTurnAboutTheOrigin", scaleAbout(1, {0, 0}, {}, 90), kModel, 100,
                       false, cv::Rect_<float>(-175, 125, 100, 50)},
        ValidationCase{"FiveTimes", scaleAbout(5, kCentre), kModel, 100, false, {}},
        ValidationCase{"OneTwentieth", scaleAbout(0.05, kCentre), kModel, 100, false, {}},
        // 15 x 7.5 would be too low: the height is raised to 10 and the width follows.
        ValidationCase{"TooSmall", scaleAbout(0.15, kCentre), kModel, 100, false,
                       cv::Rect_<float>(140, 120, 20, 10)},
        // Against a model box 2.5 times the first box, scale 2 would be 5 times the first
        // box: it is held at 4 times, 80 pixels wide.
        ValidationCase{"BeyondFourTimesTheFirstBox", scaleAbout(2, {25, 12.5}),
                       cv::Rect_<float>(0, 0, 50, 25), 20, false,
                       cv::Rect_<float>(-15, -7.5f, 80, 40)},
        ValidationCase{"Empty", cv::Mat(), kModel, 100, true, {}}),
    [](const auto& info) { return info.param.name; });

TEST(BoxFromTransformTest, ExplainsRejectionsOnlyWhenVerbose) {
    LKTrackerParams params;
    params.verbose = true;
    // Scale 5 breaks the limit between frames as well, yet the message is the general one: the
    // total scale is judged first, and one rejection prints one line.
    const struct {
        cv::Mat transform;
        std::string printed;
    } cases[] = {
        {scaleAbout(1.25, kCentre), "Invalid F2F Transform: scale_t = 1.25, trans_t = 0\n"},
        {scaleAbout(1, kCentre, {0, 400}), "Invalid F2F Transform: scale_t = 1, trans_t = 400\n"},
        {scaleAbout(5, kCentre), "Invalid Transform: scale = 5\n"}};
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        // Does not abort on failure: leaving the test here would skip the read that ends the
        // capture.
        EXPECT_FALSE(velmora::boxFromTransform(c.transform, kModel, 100, &kModel, params));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
    }
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(
        velmora::boxFromTransform(scaleAbout(5, kCentre), kModel, 100, &kModel, LKTrackerParams()));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
