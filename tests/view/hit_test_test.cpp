/*
 * Pins down which box, and which part of it, a point grabs for a given pixel tolerance. A table of
 * cases feeds one parameterized test, which builds a frame from the boxes and compares the hit; a
 * separate test covers the variant that takes a single optional box. The cases fix the order of
 * decisions: an edge in reach comes before an inside, a second edge in reach turns the first into
 * a corner, and equally near edges of two boxes go to the later box.
 */
#include <gtest/gtest.h>

#include <vector>

#include "view/hit_test.h"
#include "view/printers.h"

namespace velmora {
namespace {

// Several points lie exactly 7 or 8 pixels from an edge, so a change here changes their expected
// results.
constexpr int kTolerance = 7;

struct HitCase {
    // GoogleTest finds this by argument-dependent lookup and prints the case name on failure
    // instead of the bytes of the struct.
    friend void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::vector<BoxRect> boxes;  // in frame order
    cv::Point point;
    Hit expected;
};

// Appends in list order, so a position in the vector is the box index expected in the hit.
FrameGt frame_of(const std::vector<BoxRect>& boxes) {
    FrameGt frame;
    for (const BoxRect& box : boxes)
        frame.append_box(-1, 0, -1, box, "");
    return frame;
}

class HitTestTable : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTestTable, FindsTheBoxAndThePartUnderThePoint) {
    const HitCase& c = GetParam();
    EXPECT_EQ(hit_test(frame_of(c.boxes), c.point, kTolerance), c.expected);
}

// One box from (100,100) to (140,130), exclusive.
const BoxRect kBox{100, 100, 40, 30};

// The edges lie at 100 and 140 across, 100 and 130 down. At (107, 128) the bottom is 2 away and
// the left exactly 7, still in reach, so the edge becomes a corner; at (99, 110) the left is 1
// away but the top 10, so it stays an edge. GoogleTest needs the generated names to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    OneBox, HitTestTable,
    ::testing::Values(
        HitCase{"LeftEdgeLevelWithTheMiddle", {kBox}, {97, 115}, {kGrabLeft, 0}},
        HitCase{"NearerTheTopNearTheTopLeftCorner", {kBox}, {96, 102}, {kGrabTopLeft, 0}},
        HitCase{"EqualToLeftAndTopTakesLeftThenItsCorner", {kBox}, {103, 97}, {kGrabTopLeft, 0}},
        HitCase{"BottomRightCorner", {kBox}, {142, 128}, {kGrabBottomRight, 0}},
        HitCase{"BottomEdgeWithinReachOfTheLeftColumn", {kBox}, {107, 128}, {kGrabBottomLeft, 0}},
        HitCase{"TopStrictlyNearerButOutOfReachStaysAnEdge", {kBox}, {99, 110}, {kGrabLeft, 0}},
        HitCase{"TopEdgeAtExactlyTheTolerance", {kBox}, {120, 93}, {kGrabTop, 0}},
        HitCase{"JustBeyondTheToleranceAboveIsNothing", {kBox}, {120, 92}, {kGrabNone, -1}},
        HitCase{"FarFromEveryEdgeInsideMoves", {kBox}, {120, 115}, {kGrabInside, 0}},
        HitCase{"FarOutsideIsNothing", {kBox}, {300, 300}, {kGrabNone, -1}},
        HitCase{"NoBoxesIsNothing", {}, {120, 115}, {kGrabNone, -1}},
        // Equally near both ends of the grabbed edge: the bottom / right corner.
        HitCase{"LeftEdgeMidwayOnAFlatBoxGivesBottomLeft",
                {{100, 100, 40, 10}},
                {101, 105},
                {kGrabBottomLeft, 0}},
        HitCase{"TopEdgeMidwayOnANarrowBoxGivesTopRight",
                {{100, 100, 10, 30}},
                {105, 101},
                {kGrabTopRight, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// At (141, 115) the right edge at 140 and the left edge at 142 are both 1 away, so swapping the
// boxes changes the grabbed side but not the index.
INSTANTIATE_TEST_SUITE_P(SeveralBoxes, HitTestTable,
                         ::testing::Values(HitCase{"SharedLeftEdgeGoesToTheLaterBox",
                                                   {kBox, {100, 100, 60, 50}},
                                                   {98, 115},
                                                   {kGrabLeft, 1}},
                                           HitCase{"EquallyNearNeighboursGoToTheLaterBox",
                                                   {kBox, {142, 100, 40, 30}},
                                                   {141, 115},
                                                   {kGrabLeft, 1}},
                                           HitCase{"EquallyNearNeighboursInTheOtherOrder",
                                                   {{142, 100, 40, 30}, kBox},
                                                   {141, 115},
                                                   {kGrabRight, 1}},
                                           HitCase{"InsideNestedBoxesTheInnerOneWhenLater",
                                                   {{50, 50, 200, 200}, kBox},
                                                   {120, 115},
                                                   {kGrabInside, 1}},
                                           HitCase{"InsideNestedBoxesTheInnerOneWhenEarlier",
                                                   {kBox, {50, 50, 200, 200}},
                                                   {120, 115},
                                                   {kGrabInside, 0}},
                                           HitCase{"AnEdgeInReachBeatsTheInsideOfAnotherBox",
                                                   {{0, 0, 300, 300}, kBox},
                                                   {97, 115},
                                                   {kGrabLeft, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hit reports index 0, as there is only one box; an absent box gives the same result as a miss.
TEST(HitTestTrackTest, OnlyTheTrackBoxCanBeHit) {
    EXPECT_EQ(hit_test_track(std::nullopt, {120, 115}, kTolerance), (Hit{kGrabNone, -1}));
    EXPECT_EQ(hit_test_track(kBox, {142, 128}, kTolerance), (Hit{kGrabBottomRight, 0}));
    EXPECT_EQ(hit_test_track(kBox, {120, 115}, kTolerance), (Hit{kGrabInside, 0}));
    EXPECT_EQ(hit_test_track(kBox, {97, 115}, kTolerance), (Hit{kGrabLeft, 0}));
    EXPECT_EQ(hit_test_track(kBox, {120, 92}, kTolerance), (Hit{kGrabNone, -1}));
}

}  // namespace
}  // namespace velmora
