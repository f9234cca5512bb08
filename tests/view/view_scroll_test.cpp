/*
 * Checks the arithmetic of the zoomed view: which part of the image is shown, and how zooming,
 * stepping and dragging move it. The functions change a ViewState in place and return whether
 * anything changed. Positions are in image pixels and are clamped so that the shown part stays
 * inside the image; at zoom 1 this leaves only (0, 0).
 */
#include <gtest/gtest.h>

#include "view/view_scroll.h"

namespace velmora {
namespace {

const cv::Size kImage(640, 480);

void place(ViewState& view, int zoom, int scroll_x, int scroll_y) {
    view.zoom = zoom;
    view.scroll_x = scroll_x;
    view.scroll_y = scroll_y;
}

struct ZoomCase {
    const char* name;
    int zoom, scroll_x, scroll_y;
    int new_zoom;
    cv::Point anchor;
    bool changed;
    int expected_zoom, expected_x, expected_y;
    // Lets a failure name the case instead of dumping the bytes of the struct.
    friend void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }
};

class ZoomTable : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomTable, KeepsTheAnchoredPointInPlace) {
    const ZoomCase& c = GetParam();
    ViewState view;
    place(view, c.zoom, c.scroll_x, c.scroll_y);
    // The anchor counts from the corner of the shown part, and the new scroll is scroll + anchor -
    // anchor * old / new in whole numbers. InFromTwo gives 100 + 160 - 160 * 2 / 3 = 154 in x and
    // 100 + 120 - 80 = 140 in y. OutClampsToTheNewRange starts at 480, but zoom 3 shows 640 / 3 =
    // 213 columns, so x ends at 640 - 213 = 427.
    EXPECT_EQ(zoom_at(view, kImage, c.new_zoom, c.anchor), c.changed);
    EXPECT_EQ(view.zoom, c.expected_zoom);
    EXPECT_EQ(cv::Point(view.scroll_x, view.scroll_y), cv::Point(c.expected_x, c.expected_y));
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, ZoomTable,
    ::testing::Values(
        ZoomCase{"InFromOne", 1, 0, 0, 2, {100, 50}, true, 2, 50, 25},
        ZoomCase{"InFromTwo", 2, 100, 100, 3, {160, 120}, true, 3, 154, 140},
        ZoomCase{"OutToOneScrollsHome", 2, 50, 25, 1, {100, 50}, true, 1, 0, 0},
        ZoomCase{"InClampsAtTheFarCorner", 3, 427, 320, 4, {0, 0}, true, 4, 427, 320},
        ZoomCase{"OutClampsToTheNewRange", 4, 480, 360, 3, {0, 0}, true, 3, 427, 320},
        ZoomCase{"PastTheLargestDoesNothing", 4, 10, 10, 5, {100, 50}, false, 4, 10, 10},
        ZoomCase{"BelowTheSmallestDoesNothing", 1, 0, 0, 0, {100, 50}, false, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewScrollTest, ScrollPositionStaysInsideTheImage) {
    ViewState view;
    place(view, 2, 1000, -5);
    EXPECT_EQ(shown_region(view, kImage), cv::Rect(320, 0, 320, 240));
    // Asking for the region also writes the clamped position back into the view.
    EXPECT_EQ(cv::Point(view.scroll_x, view.scroll_y), cv::Point(320, 0));

    place(view, 1, 70, 80);
    EXPECT_EQ(shown_region(view, kImage), cv::Rect(0, 0, 640, 480));

    // Odd sizes: the shown part is W/zoom wide and the scroll range W - W/zoom.
    place(view, 3, 1000, 1000);
    // 101 / 3 = 33 and 50 / 3 = 16, rounded down, which leaves 101 - 33 = 68 and 50 - 16 = 34 as
    // the largest scroll.
    EXPECT_EQ(shown_region(view, cv::Size(101, 50)), cv::Rect(68, 34, 33, 16));
}

TEST(ViewScrollTest, ScrollByMovesOnlyWhenZoomed) {
    ViewState view;
    place(view, 1, 0, 0);
    EXPECT_FALSE(scroll_by(view, kImage, -20, 0));
    EXPECT_FALSE(scroll_by(view, kImage, 20, 0));
    EXPECT_EQ(cv::Point(view.scroll_x, view.scroll_y), cv::Point(0, 0));

    place(view, 2, 0, 0);
    EXPECT_TRUE(scroll_by(view, kImage, 20, 0));
    EXPECT_TRUE(scroll_by(view, kImage, 0, 20));
    EXPECT_EQ(cv::Point(view.scroll_x, view.scroll_y), cv::Point(20, 20));
    // An overshoot still counts as a change, since the view moves as far as its limits. From that
    // corner the same directions lead nowhere, and the next call returns false.
    EXPECT_TRUE(scroll_by(view, kImage, 1000, -1000));
    EXPECT_EQ(cv::Point(view.scroll_x, view.scroll_y), cv::Point(320, 0));
    EXPECT_FALSE(scroll_by(view, kImage, 20, -20));
}

TEST(ViewScrollTest, DragScrollMakesThePictureFollowThePointer) {
    ViewState view;
    place(view, 2, 50, 50);
    const cv::Point start(100, 100);
    const cv::Point start_scroll(50, 50);
    // The scroll moves against the pointer: 50 + (100 - 80) = 70 and 50 + (100 - 90) = 60.
    EXPECT_TRUE(drag_scroll(view, kImage, start, start_scroll, {80, 90}));
    EXPECT_EQ(cv::Point(view.scroll_x, view.scroll_y), cv::Point(70, 60));
    // The position is computed from the start of the drag and not added up, so repeating a pointer
    // position changes nothing.
    EXPECT_FALSE(drag_scroll(view, kImage, start, start_scroll, {80, 90}));
    // 50 + (100 - 300) = -150 is clamped to 0 on both axes.
    EXPECT_TRUE(drag_scroll(view, kImage, start, start_scroll, {300, 300}));
    EXPECT_EQ(cv::Point(view.scroll_x, view.scroll_y), cv::Point(0, 0));
}

}  // namespace
}  // namespace velmora
