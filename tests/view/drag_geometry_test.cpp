/*
 * Checks the arithmetic that turns a pointer drag into a rectangle: drawing a new box, moving one,
 * or pulling an edge or corner, under a minimum size, a fixed scale or a fixed aspect ratio. The
 * table cases are rows of DragCase that one parameterised test passes through drag_rect, in three
 * groups by kind of drag. drag_rect adds one to the pointer difference when it draws or resizes;
 * drag_rect_track takes the plain difference and is tested apart. In every rectangle x + w is the
 * column just past the box, and y + h the row just below it.
 */
#include <gtest/gtest.h>

#include "view/drag_geometry.h"
#include "view/printers.h"

namespace velmora {
namespace {

// One row of the table: the input of a drag and the rectangle it must give. Rows are filled by
// position, so inserting or reordering fields means changing each row.
struct DragCase {
    // GoogleTest finds this function by argument-dependent lookup and prints the case name in
    // failure reports; without it the parameter would be shown as raw bytes.
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
    // Becomes the last part of the test name, so it may hold only letters, digits and underscores
    // and must be unique within its suite.
    const char* name;
    // The part of the box that was pressed. It matters only together with a box: with kGrabNone,
    // or with no box at all, the drag draws a new one.
    GrabCode grab;
    // The box as it was when the button went down, with its stored aspect ratio. The ratio is
    // separate from the width and height because it may differ from their quotient, and under a
    // fixed ratio the stored value decides.
    std::optional<GrabbedBox> box;
    // For a new box, press and current are opposite corners. For a grabbed box their difference is
    // what counts, so a move from (120,115) to (130,105) shifts the box by (10,-10) wherever
    // inside it the press was.
    cv::Point press;
    cv::Point current;
    // The minimum side length, then the fixed-scale flag, then the fixed-ratio flag.
    DragRules rules;
    // Left, top, width and height, in whole pixels.
    BoxRect expected;
};

class DragRectTable : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragRectTable, GivesTheDraggedRectangle) {
    const DragCase& c = GetParam();
    // The comparison is exact, so the expected values also pin down the rounding: a height of 30.5
    // must come out as 31, and one of 20.33 as 20.
    EXPECT_EQ(drag_rect(c.grab, c.box, c.press, c.current, c.rules), c.expected);
}

// Passed to each suite below as its name generator. GoogleTest would otherwise number the cases,
// and a failure would not tell which drag went wrong.
std::string case_name(const ::testing::TestParamInfo<DragCase>& info) {
    return info.param.name;
}

// Width and height change independently, and a side that would fall under 10 is set to 10.
constexpr DragRules kFree{10, false, false};
// The other side follows from the stored ratio, width divided by height. At the minimum the
// shorter side becomes 10 and the longer one is derived from it: ratio 2 ends at 20 x 10, ratio
// 0.5 at 10 x 20.
constexpr DragRules kFixedRatio{10, false, true};
// The size is frozen, so pulling an edge or corner moves the whole box instead of resizing it.
constexpr DragRules kFixedScale{10, true, false};

// 40 x 30 at (100,100): right edge at 140, bottom at 130.
const GrabbedBox kBox{{100, 100, 40, 30}, 40.0 / 30.0};
// Wide, ratio 2: 40 x 20 at (100,100), centre (120,110), right 140, bottom 120.
const GrabbedBox kWide{{100, 100, 40, 20}, 2.0};
// Tall, ratio 0.5: 20 x 40 at (100,100), centre (110,120), right 120, bottom 140.
const GrabbedBox kTall{{100, 100, 20, 40}, 0.5};

// Drags that draw a box or move one. For a new box one is added to the signed difference before
// the sign is dropped: from 150 back to 100 gives -50 + 1 = -49 and so a side of 49, while from
// 100 on to 150 gives 51. The minimum size is not applied to a new box, so a height of 4 or a
// single pixel passes through. A move adds nothing, whether it comes from grabbing the inside or
// from a fixed scale, which also takes precedence when both flags are set.
INSTANTIATE_TEST_SUITE_P(NewAndMoved, DragRectTable,
                         ::testing::Values(DragCase{"NewBackwardsCountsThePlusOneBeforeTheSign",
                                                    kGrabNone,
                                                    std::nullopt,
                                                    {150, 150},
                                                    {100, 100},
                                                    kFree,
                                                    {100, 100, 49, 49}},
                                           DragCase{"NewFlatBoxIsNotRaisedHere",
                                                    kGrabNone,
                                                    std::nullopt,
                                                    {100, 100},
                                                    {150, 103},
                                                    kFree,
                                                    {100, 100, 51, 4}},
                                           DragCase{"NewOnOnePixel",
                                                    kGrabNone,
                                                    std::nullopt,
                                                    {100, 100},
                                                    {100, 100},
                                                    kFree,
                                                    {100, 100, 1, 1}},
                                           DragCase{"GrabWithoutABoxIsANewBox",
                                                    kGrabRight,
                                                    std::nullopt,
                                                    {10, 20},
                                                    {19, 39},
                                                    kFree,
                                                    {10, 20, 10, 20}},
                                           DragCase{"GrabZeroWithABoxIsANewBox",
                                                    kGrabNone,
                                                    kBox,
                                                    {10, 20},
                                                    {19, 39},
                                                    kFree,
                                                    {10, 20, 10, 20}},
                                           DragCase{"InsideMovesByThePlainDifference",
                                                    kGrabInside,
                                                    kBox,
                                                    {120, 115},
                                                    {130, 105},
                                                    kFree,
                                                    {110, 90, 40, 30}},
                                           DragCase{"FixedScaleMovesOnAnEdge",
                                                    kGrabRight,
                                                    kBox,
                                                    {140, 115},
                                                    {150, 120},
                                                    kFixedScale,
                                                    {110, 105, 40, 30}},
                                           DragCase{"FixedScaleWinsOverFixedRatio",
                                                    kGrabTopLeft,
                                                    kWide,
                                                    {100, 100},
                                                    {90, 95},
                                                    DragRules{10, true, true},
                                                    {90, 95, 40, 20}}),
                         case_name);

// Each edge moves by the difference plus one while the opposite edge stays. Pulling the left edge
// from 100 to 110 puts it at 111, and the width is 140 - 111 = 29. If it goes to 135 only 4
// columns would remain, so the width becomes 10 and x is 140 - 10 = 130; left and top drags must
// recompute the origin this way, or the far edge would wander. A box only 8 high also falls to
// width 10 on a left drag, although 44 columns were free, and keeps its height.
INSTANTIATE_TEST_SUITE_P(
    FreeResize, DragRectTable,
    ::testing::Values(
        DragCase{"RightReleasedOnThePressPointGrowsByOne",
                 kGrabRight,
                 kBox,
                 {140, 115},
                 {140, 115},
                 kFree,
                 {100, 100, 41, 30}},
        DragCase{"RightBelowTheMinimum",
                 kGrabRight,
                 kBox,
                 {140, 115},
                 {100, 115},
                 kFree,
                 {100, 100, 10, 30}},
        DragCase{"Left", kGrabLeft, kBox, {100, 115}, {110, 115}, kFree, {111, 100, 29, 30}},
        DragCase{"LeftBelowTheMinimumKeepsTheRightEdge",
                 kGrabLeft,
                 kBox,
                 {100, 115},
                 {135, 115},
                 kFree,
                 {130, 100, 10, 30}},
        DragCase{"LeftOnABoxLowerThanTheMinimum",
                 kGrabLeft,
                 GrabbedBox{{100, 100, 40, 8}, 5.0},
                 {100, 104},
                 {95, 104},
                 kFree,
                 {130, 100, 10, 8}},
        DragCase{"Top", kGrabTop, kBox, {120, 100}, {120, 90}, kFree, {100, 91, 40, 39}},
        DragCase{"TopBelowTheMinimumKeepsTheBottom",
                 kGrabTop,
                 kBox,
                 {120, 100},
                 {120, 125},
                 kFree,
                 {100, 120, 40, 10}},
        DragCase{"Bottom", kGrabBottom, kBox, {120, 130}, {120, 140}, kFree, {100, 100, 40, 41}},
        DragCase{"BottomBelowTheMinimum",
                 kGrabBottom,
                 kBox,
                 {120, 130},
                 {120, 100},
                 kFree,
                 {100, 100, 40, 10}},
        DragCase{"TopLeft", kGrabTopLeft, kBox, {100, 100}, {90, 95}, kFree, {91, 96, 49, 34}},
        DragCase{"TopLeftBelowTheMinimum",
                 kGrabTopLeft,
                 kBox,
                 {100, 100},
                 {138, 128},
                 kFree,
                 {130, 120, 10, 10}},
        DragCase{
            "BottomLeft", kGrabBottomLeft, kBox, {100, 130}, {90, 140}, kFree, {91, 100, 49, 41}},
        DragCase{"BottomLeftHeightBelowTheMinimum",
                 kGrabBottomLeft,
                 kBox,
                 {100, 130},
                 {110, 100},
                 kFree,
                 {111, 100, 29, 10}},
        DragCase{"TopRight", kGrabTopRight, kBox, {140, 100}, {150, 90}, kFree, {100, 91, 51, 39}},
        DragCase{"TopRightBelowTheMinimum",
                 kGrabTopRight,
                 kBox,
                 {140, 100},
                 {100, 129},
                 kFree,
                 {100, 120, 10, 10}},
        DragCase{"BottomRight",
                 kGrabBottomRight,
                 kBox,
                 {140, 130},
                 {160, 150},
                 kFree,
                 {100, 100, 61, 51}},
        DragCase{"BottomRightBelowTheMinimum",
                 kGrabBottomRight,
                 kBox,
                 {140, 130},
                 {100, 100},
                 kFree,
                 {100, 100, 10, 10}}),
    case_name);

// An edge drag keeps the box centred on the other axis. Pulling the right edge of kWide by 20
// gives width 61, height 30.5 rounded to 31, and y = 110 - 15.25 = 94.75 rounded to 95. A corner
// drag keeps the opposite corner and lets the side that asks for the larger box lead. For the top
// left corner pulled to (80,98) the width 59 leads and the height becomes 30; pulled to (98,80)
// the height 39 leads, the width becomes 78 and x = 140 - 78 = 62.
INSTANTIATE_TEST_SUITE_P(
    FixedAspectRatio, DragRectTable,
    ::testing::Values(
        DragCase{"RightKeepsTheMiddleRow",
                 kGrabRight,
                 kWide,
                 {140, 110},
                 {160, 110},
                 kFixedRatio,
                 {100, 95, 61, 31}},
        // Centred on the unrounded height: 110 - 64/3/2 = 99.33 gives 99 (not 110 - 21/2).
        DragCase{"RightCentresOnTheUnroundedHeight",
                 kGrabRight,
                 GrabbedBox{{100, 100, 60, 20}, 3.0},
                 {160, 110},
                 {163, 110},
                 kFixedRatio,
                 {100, 99, 64, 21}},
        DragCase{"RightKeepsTheStoredRatioNotTheShape",
                 kGrabRight,
                 GrabbedBox{{100, 100, 40, 20}, 3.0},
                 {140, 110},
                 {160, 110},
                 kFixedRatio,
                 {100, 100, 61, 20}},
        DragCase{"RightBelowTheMinimumWide",
                 kGrabRight,
                 kWide,
                 {140, 110},
                 {115, 110},
                 kFixedRatio,
                 {100, 105, 20, 10}},
        DragCase{"Left", kGrabLeft, kWide, {100, 110}, {90, 110}, kFixedRatio, {91, 98, 49, 25}},
        DragCase{"LeftBelowTheMinimumWide",
                 kGrabLeft,
                 kWide,
                 {100, 110},
                 {125, 110},
                 kFixedRatio,
                 {120, 105, 20, 10}},
        DragCase{"TopKeepsTheMiddleColumn",
                 kGrabTop,
                 kWide,
                 {120, 100},
                 {120, 95},
                 kFixedRatio,
                 {96, 96, 48, 24}},
        DragCase{"TopBelowTheMinimumWide",
                 kGrabTop,
                 kWide,
                 {120, 100},
                 {120, 115},
                 kFixedRatio,
                 {110, 110, 20, 10}},
        DragCase{
            "Bottom", kGrabBottom, kWide, {120, 120}, {120, 125}, kFixedRatio, {94, 100, 52, 26}},
        DragCase{"BottomBelowTheMinimumWide",
                 kGrabBottom,
                 kWide,
                 {120, 120},
                 {120, 105},
                 kFixedRatio,
                 {110, 100, 20, 10}},
        DragCase{"TopLeftHeightFollowsWidth",
                 kGrabTopLeft,
                 kWide,
                 {100, 100},
                 {80, 98},
                 kFixedRatio,
                 {81, 90, 59, 30}},
        DragCase{"TopLeftWidthFollowsHeight",
                 kGrabTopLeft,
                 kWide,
                 {100, 100},
                 {98, 80},
                 kFixedRatio,
                 {62, 81, 78, 39}},
        DragCase{"TopLeftBelowTheMinimumWide",
                 kGrabTopLeft,
                 kWide,
                 {100, 100},
                 {135, 118},
                 kFixedRatio,
                 {120, 110, 20, 10}},
        DragCase{"BottomLeftHeightFollowsWidth",
                 kGrabBottomLeft,
                 kWide,
                 {100, 120},
                 {90, 121},
                 kFixedRatio,
                 {91, 100, 49, 25}},
        DragCase{"BottomLeftWidthFollowsHeight",
                 kGrabBottomLeft,
                 kWide,
                 {100, 120},
                 {99, 135},
                 kFixedRatio,
                 {68, 100, 72, 36}},
        DragCase{"TopRightHeightFollowsWidth",
                 kGrabTopRight,
                 kWide,
                 {140, 100},
                 {160, 99},
                 kFixedRatio,
                 {100, 89, 61, 31}},
        DragCase{"TopRightWidthFollowsHeight",
                 kGrabTopRight,
                 kWide,
                 {140, 100},
                 {141, 80},
                 kFixedRatio,
                 {100, 81, 78, 39}},
        DragCase{"BottomRightHeightFollowsWidth",
                 kGrabBottomRight,
                 kWide,
                 {140, 120},
                 {160, 121},
                 kFixedRatio,
                 {100, 100, 61, 31}},
        DragCase{"BottomRightWidthFollowsHeight",
                 kGrabBottomRight,
                 kWide,
                 {140, 120},
                 {141, 140},
                 kFixedRatio,
                 {100, 100, 82, 41}},
        DragCase{"BottomRightBelowTheMinimumWide",
                 kGrabBottomRight,
                 kWide,
                 {140, 120},
                 {100, 100},
                 kFixedRatio,
                 {100, 100, 20, 10}},
        DragCase{"RightBelowTheMinimumTall",
                 kGrabRight,
                 kTall,
                 {120, 120},
                 {105, 120},
                 kFixedRatio,
                 {100, 110, 10, 20}},
        DragCase{"LeftBelowTheMinimumTall",
                 kGrabLeft,
                 kTall,
                 {100, 120},
                 {115, 120},
                 kFixedRatio,
                 {110, 110, 10, 20}},
        DragCase{"TopBelowTheMinimumTall",
                 kGrabTop,
                 kTall,
                 {110, 100},
                 {110, 140},
                 kFixedRatio,
                 {105, 120, 10, 20}},
        DragCase{"BottomBelowTheMinimumTall",
                 kGrabBottom,
                 kTall,
                 {110, 140},
                 {110, 100},
                 kFixedRatio,
                 {105, 100, 10, 20}},
        DragCase{"BottomRightBelowTheMinimumTall",
                 kGrabBottomRight,
                 kTall,
                 {120, 140},
                 {100, 100},
                 kFixedRatio,
                 {100, 100, 10, 20}},
        DragCase{"TopLeftBelowTheMinimumTall",
                 kGrabTopLeft,
                 kTall,
                 {100, 100},
                 {119, 139},
                 kFixedRatio,
                 {110, 120, 10, 20}}),
    case_name);

// The track variant takes a bare rectangle without a stored ratio and adds no pixel for the
// pointer, so its results differ by one from the table above for the same drag.
TEST(DragRectTrackTest, UsesPlainDifferencesAndTheBoxOwnRatio) {
    const BoxRect box{100, 100, 40, 30};
    // Drawn backwards over 50 pixels: the side is 50, where drag_rect gives 49.
    EXPECT_EQ(drag_rect_track(kGrabNone, std::nullopt, {150, 150}, {100, 100}, kFree),
              (BoxRect{100, 100, 50, 50}));
    // A press without movement gives an empty rectangle here and not a single pixel, so a caller
    // must be ready for zero width and height.
    EXPECT_EQ(drag_rect_track(kGrabNone, std::nullopt, {100, 100}, {100, 100}, kFree),
              (BoxRect{100, 100, 0, 0}));
    // As in drag_rect, a grab code without a box draws a new one.
    EXPECT_EQ(drag_rect_track(kGrabRight, std::nullopt, {10, 20}, {15, 30}, kFree),
              (BoxRect{10, 20, 5, 10}));
    // With no extra pixel, releasing on the press point leaves the box exactly as it was;
    // drag_rect would widen it to 41.
    EXPECT_EQ(drag_rect_track(kGrabRight, box, {140, 115}, {140, 115}, kFree), box);
    EXPECT_EQ(drag_rect_track(kGrabRight, box, {140, 115}, {150, 115}, kFree),
              (BoxRect{100, 100, 50, 30}));
    // The corner would leave 140 - 138 = 2 columns and 130 - 128 = 2 rows. Both sides rise to 10,
    // and the bottom right corner stays at (140,130).
    EXPECT_EQ(drag_rect_track(kGrabTopLeft, box, {100, 100}, {138, 128}, kFree),
              (BoxRect{130, 120, 10, 10}));
    // Moving is the one drag where both functions agree, since neither adds a pixel to it.
    EXPECT_EQ(drag_rect_track(kGrabInside, box, {120, 115}, {130, 105}, kFree),
              (BoxRect{110, 90, 40, 30}));
    // The ratio is the box's own 2.0; 20 more pixels widen it to 60 and raise it to 30.
    EXPECT_EQ(
        drag_rect_track(kGrabRight, BoxRect{100, 100, 40, 20}, {140, 110}, {160, 110}, kFixedRatio),
        (BoxRect{100, 95, 60, 30}));
}

// Signed overflow is undefined behaviour in C++, so sums near the limit of int must be clamped
// rather than left to wrap round.
TEST(DragRectTest, ExtremeBoxesSaturateInsteadOfOverflowing) {
    const int big = std::numeric_limits<int>::max();
    // The left edge is 10 below the largest int and the width is that largest int, so even x + w
    // does not fit an int.
    const GrabbedBox huge{{big - 10, 0, big, 20}, 1.0};
    // The new x would be 90 above the limit and stops at it.
    const BoxRect moved = drag_rect(kGrabInside, huge, {0, 0}, {100, 0}, kFree);
    EXPECT_EQ(moved.x, big);
    // The width starts at the limit, and 100 more pixels plus the pointer's own must leave it
    // there.
    const BoxRect widened = drag_rect(kGrabRight, huge, {0, 0}, {100, 0}, kFree);
    EXPECT_EQ(widened.w, big);
}

}  // namespace
}  // namespace velmora
