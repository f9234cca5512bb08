/*
 * Checks the images shown in the window: boxes with labels and count text, the cross-hair or
 * highlight under the pointer, the preview of a drag, and the box of an interpolated track. Each
 * test changes the workspace, calls draw_frame, draw_hover or draw_preview, and reads pixels back
 * from the last image the scripted platform was given. draw_frame is told its frame number, while
 * the other two draw the media's current frame. Expected texts are drawn with OpenCV by the test
 * and compared pixel by pixel, so font, position, thickness and line type all count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "app/workspace.h"
#include "support/annotation_setup.h"
#include "support/scripted_platform.h"
#include "view/frame_drawing.h"
#include "view/printers.h"

namespace velmora {
namespace {

// Colours are in OpenCV's order of blue, green, red. The grey differs from every colour drawn, so
// a pixel of it means nothing was painted there.
const cv::Scalar kBackground(40, 40, 40);
const cv::Scalar kBlack(0, 0, 0);
const cv::Scalar kGreen(0, 255, 0);
const cv::Scalar kRed(0, 0, 255);
const cv::Scalar kYellow(0, 255, 255);

class FrameDrawingTest : public ::testing::Test {
  protected:
    // Puts a plain grey image and three empty frames into the workspace directly, without a video.
    // Tests add boxes to frame 1 and use frame 2 as the empty one.
    void SetUp() override {
        ws.media.open = true;
        ws.media.current_image = cv::Mat(240, 320, CV_8UC3, kBackground);
        testing::load_annotation(ws.document,
                                 [](GtSequence& sequence, AutoIdTable&) { sequence.resize(3); });
        ws.media.current_frame = 1;
    }

    FrameGt& frame() { return testing::setup_frame(ws.document, 1); }
    // Returns the index of the box on frame 1, which later edits need. An id of -1 stands for no
    // id.
    int add(const BoxRect& rect, const std::string& label = "", int id = -1, int difficult = 0) {
        return frame().append_box(id, difficult, -1, rect, label);
    }
    cv::Mat shown() const { return platform.window.last_shown(); }
    cv::Scalar at(int x, int y) const {
        const cv::Vec3b pixel = shown().at<cv::Vec3b>(y, x);
        return cv::Scalar(pixel[0], pixel[1], pixel[2]);
    }
    // Pixels of exactly `color` in `region` of the shown image.
    int count(const cv::Rect& region, const cv::Scalar& color) const {
        cv::Mat mask;
        // Equal lower and upper bounds select only exact matches in all three channels.
        cv::inRange(shown()(region), color, color, mask);
        return cv::countNonZero(mask);
    }
    cv::Mat background() const { return cv::Mat(240, 320, CV_8UC3, kBackground); }
    static bool same(const cv::Mat& a, const cv::Mat& b) {
        // Size and type come first because cv::norm throws when they differ.
        return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
    }

    // Declared before the workspace, which holds on to it: members are built in this order and
    // destroyed in reverse.
    testing::ScriptedPlatform platform;
    Workspace ws{platform};
};

// Each sampled point lies halfway down a left edge, clear of the corners and of the label above
// the box.
TEST_F(FrameDrawingTest, BoxesTakeTheColourOfTheirIdOrTheNewBoxColour) {
    add({20, 60, 40, 30}, "", 3);
    add({80, 60, 40, 30}, "", 31);
    add({140, 60, 40, 30});
    // Appended as a new box, which draw_frame tells apart only when its last argument is true.
    frame().append_new(7, 0, -1, {200, 60, 40, 30}, "");

    draw_frame(ws, 1, false);
    const cv::Scalar palette3(0, 128, 255);
    EXPECT_EQ(at(20, 75), palette3);
    EXPECT_EQ(at(80, 75), palette3);  // 31 wraps round the 28 colours
    EXPECT_EQ(at(140, 75), kGreen);
    EXPECT_EQ(at(200, 75), cv::Scalar(128, 0, 255));
    EXPECT_EQ(at(19, 75), palette3);  // two pixels wide
    EXPECT_EQ(at(30, 75), kBackground);

    draw_frame(ws, 1, true);
    EXPECT_EQ(at(200, 75), cv::Scalar(255, 0, 255));
    EXPECT_EQ(at(20, 75), palette3);

    // Only boxes without an id use the default colour. At width 1 the outline covers column 20
    // alone, so column 19 is bare again.
    ws.colors.set_default_color(cv::Scalar(255, 0, 0));
    ws.config.box_line_width = 1;
    draw_frame(ws, 1, false);
    EXPECT_EQ(at(140, 75), cv::Scalar(255, 0, 0));
    EXPECT_EQ(at(19, 75), kBackground);
}

TEST_F(FrameDrawingTest, ABoxOfASelectedTrajectoryIsLightenedInABlackFrame) {
    frame().append_new(3, 0, -1, {20, 60, 40, 30}, "car");
    add({100, 60, 40, 30}, "car", 4);
    // Selects the trajectory of box 0 on frame 1. The second box has the same label but another id
    // and must stay in its normal colour.
    ws.document.selection().toggle(ws.document.sequence(), 1, 0);

    draw_frame(ws, 1, true);  // the selected style wins over the new-box colour
    // Lightening adds 84 to each channel and stops at 255: (0,128,255) becomes (84,212,255).
    EXPECT_EQ(at(20, 75), cv::Scalar(84, 212, 255));
    // The coloured line is one pixel wide with two black pixels on either side, five columns in
    // all.
    for (int x : {18, 19, 21, 22})
        EXPECT_EQ(at(x, 75), kBlack) << x;
    EXPECT_EQ(at(23, 75), kBackground);
    EXPECT_EQ(at(100, 75), cv::Scalar(255, 0, 128));
}

// A box its tracker lost is dashed and its label ends in "?" in the view, until the user moves
// it; an exported image draws it as any other box.
TEST_F(FrameDrawingTest, ABoxItsTrackerLostIsDashedWithAQuestionMarkUntilMoved) {
    ws.config.box_line_width = 1;
    add({20, 100, 60, 30}, "car", 3);
    add({120, 100, 60, 30}, "car", 4);
    // The box is copied, marked, erased and appended again, which puts it back at index 1, behind
    // the tracked box.
    GtBox lost = frame().box(1);
    lost.tracker_lost = true;
    frame().erase(1);
    frame().append_copy(lost, 0.0, false, -1);

    draw_frame(ws, 1, false);
    const cv::Scalar palette3 = ws.colors.color_for(3);
    const cv::Scalar palette4 = ws.colors.color_for(4);
    // Dashes of 6 pixels, gaps of 4, from each corner: x 120..125 drawn, 126..129 not.
    EXPECT_EQ(count({120, 100, 6, 1}, palette4), 6);
    EXPECT_EQ(count({126, 100, 4, 1}, palette4), 0);
    EXPECT_EQ(count({20, 100, 60, 1}, palette3), 60);  // the tracked box stays solid
    // The label "car4?" reaches further right than "car3" does from its box.
    const auto label_right_end = [&](int box_x) {
        // Keeps the last column with label green in rows 80 to 94, just above the boxes. The
        // search stops 80 columns on, before the label of the neighbouring box, and the outlines
        // cannot be mistaken for text as they have palette colours.
        int right = -1;
        for (int x = box_x; x < box_x + 80; ++x)
            if (count({x, 80, 1, 15}, kGreen) > 0) right = x;
        return right - box_x;
    };
    // The two labels differ by one digit and the question mark, and the margin of 5 pixels is
    // there so that a difference in digit width alone does not pass.
    EXPECT_GT(label_right_end(120), label_right_end(20) + 5);

    // Drawn straight onto an image with draw_box, without the window.
    cv::Mat exported = background();
    draw_box(exported, frame().box(1), false, false, ws.colors, 1);
    cv::Mat outline;
    cv::inRange(exported(cv::Rect(120, 100, 60, 1)), palette4, palette4, outline);
    EXPECT_EQ(cv::countNonZero(outline), 60) << "exports draw the outline solid";

    // Setting the rectangle, even by two pixels, ends the lost state: the top edge is solid again
    // and the label no longer reaches further than the other one.
    frame().set_rect(1, {122, 100, 60, 30}, false);
    draw_frame(ws, 1, false);
    EXPECT_EQ(count({122, 100, 60, 1}, palette4), 60);
    EXPECT_GT(label_right_end(20) + 5, label_right_end(122));
}

TEST(LabelTextTest, JoinsLabelAndIdOrMarksAnUnnamedDifficultBox) {
    struct Case {
        std::string label;
        int id;
        int difficult;
        std::string expected;
    };
    // An id of 0 is a real id and is printed. The stars need all three conditions: no label, no
    // id, and difficult set; a difficult box with a name shows just its name.
    const Case cases[] = {{"car", 12, 0, "car12"}, {"car", -1, 0, "car"}, {"", 5, 0, "5"},
                          {"", 0, 1, "0"},         {"", -1, 1, "**"},     {"", -1, 0, ""},
                          {"car", -1, 1, "car"}};
    for (const Case& c : cases) {
        GtBox box;
        box.label = c.label;
        box.id = c.id;
        box.difficult = c.difficult;
        EXPECT_EQ(label_text(box), c.expected) << c.label << " " << c.id << " " << c.difficult;
    }
}

TEST_F(FrameDrawingTest, LabelsAreOutlinedTextSixPixelsAboveTheBox) {
    struct Case {
        std::string label;
        int id;
        int difficult;
        std::string text;
        cv::Scalar color;
    };
    const Case cases[] = {{"car", 12, 0, "car12", kGreen},
                          {"", -1, 1, "**", kRed},
                          {"car", -1, 1, "car", kRed},
                          {"", -1, 0, "", kGreen}};
    // Rows 40..96 above the box hold the label alone (the count text ends above row 40).
    const cv::Rect band(0, 40, 320, 57);
    for (const Case& c : cases) {
        // Starts each case from an empty frame, so that only its own box is drawn.
        frame().reset();
        add({60, 100, 80, 40}, c.label, c.id, c.difficult);
        draw_frame(ws, 1, false);

        cv::Mat expected = background();
        if (!c.text.empty()) {
            // The thick black text goes first and the thin coloured text over it; in the other
            // order the black would cover the colour. The baseline is 100 - 6 = 94.
            cv::putText(expected, c.text, {60, 94}, cv::FONT_HERSHEY_SIMPLEX, 0.5, kBlack, 3,
                        cv::LINE_8);
            cv::putText(expected, c.text, {60, 94}, cv::FONT_HERSHEY_SIMPLEX, 0.5, c.color, 1,
                        cv::LINE_8);
        }
        EXPECT_TRUE(same(shown()(band), expected(band))) << "text '" << c.text << "'";
    }
}

// The text counts the boxes of the frame drawn and stands at a fixed place in the top left corner.
TEST_F(FrameDrawingTest, CountTextShowsOnlyOnFramesWithBoxes) {
    const cv::Rect corner(0, 0, 120, 40);
    add({60, 100, 80, 40});
    add({160, 100, 80, 40});
    draw_frame(ws, 1, false);
    cv::Mat expected = background();
    cv::putText(expected, "n=2", {5, 30}, cv::FONT_HERSHEY_DUPLEX, 1.0, kGreen, 1, cv::LINE_8);
    EXPECT_TRUE(same(shown()(corner), expected(corner)));

    // An empty frame, or one outside the media, shows the bare image.
    draw_frame(ws, 2, false);
    EXPECT_TRUE(same(shown(), background()));
    // The sequence has three frames, so 7 lies past its end and must neither fail nor draw boxes.
    draw_frame(ws, 7, false);
    EXPECT_TRUE(same(shown(), background()));
}

TEST_F(FrameDrawingTest, HoverDrawsTheCrossHairAlsoOnAnEmptyFrame) {
    // Frame 2 has no boxes, so everything painted comes from the cross-hair.
    ws.media.current_frame = 2;
    draw_hover(ws, {100, 50}, false);
    EXPECT_EQ(count({0, 50, 320, 1}, kYellow), 320);
    EXPECT_EQ(count({100, 0, 1, 240}, kYellow), 240);
    EXPECT_EQ(at(10, 51), kBackground);
    EXPECT_EQ(count({0, 0, 320, 40}, kGreen), 0);  // no count text

    ws.config.cross_width = 3;
    draw_hover(ws, {100, 50}, false, cv::Scalar(255, 255, 255));
    // A width of 3 centred on row 50 covers rows 49 to 51, which makes 3 * 320 = 960 pixels.
    EXPECT_EQ(count({0, 49, 320, 3}, cv::Scalar(255, 255, 255)), 3 * 320);

    ws.media.current_frame = 1;
    add({150, 150, 40, 40}, "", 3);
    draw_hover(ws, {100, 50}, false);
    // With boxes on the current frame, the hover drawing includes them and their count text as
    // well.
    EXPECT_EQ(at(150, 170), cv::Scalar(0, 128, 255));
    EXPECT_GT(count({0, 0, 100, 40}, kGreen), 0);  // "n=1"
}

// A pointer position, the fixed-scale option, and the sides of the box that must turn red there.
struct HighlightCase {
    const char* name;
    cv::Point point;
    bool fixed_scale;
    // A corner marks its two sides. A press that would move the whole box marks all four.
    bool left, right, top, bottom;  // which sides are marked
    friend void PrintTo(const HighlightCase& c, std::ostream* os) { *os << c.name; }
};

class ShiftHighlightTable : public FrameDrawingTest,
                            public ::testing::WithParamInterface<HighlightCase> {};

// Each check compares two booleans, so a side marked by mistake fails just as a missing one does.
TEST_P(ShiftHighlightTable, MarksThePartAPressWouldGrab) {
    const HighlightCase& c = GetParam();
    add({100, 100, 60, 40});  // columns 100..159, rows 100..139
    ws.options.fixed_scale = c.fixed_scale;
    draw_hover(ws, c.point, true);
    EXPECT_EQ(at(100, 120) == kRed, c.left);
    EXPECT_EQ(at(159, 120) == kRed, c.right);
    EXPECT_EQ(at(130, 100) == kRed, c.top);
    EXPECT_EQ(at(130, 139) == kRed, c.bottom);
    EXPECT_EQ(count({0, 0, 320, 240}, kYellow), 0);  // no cross-hair with Shift
}

// The edge and corner points lie one to three pixels outside the box, so a near miss still counts
// as a grab. Under a fixed scale an edge moves the whole box, hence four marked sides. A point far
// from the box marks nothing.
INSTANTIATE_TEST_SUITE_P(
    Parts, ShiftHighlightTable,
    ::testing::Values(HighlightCase{"Left", {98, 120}, false, true, false, false, false},
                      HighlightCase{"Right", {162, 120}, false, false, true, false, false},
                      HighlightCase{"Top", {130, 98}, false, false, false, true, false},
                      HighlightCase{"Bottom", {130, 141}, false, false, false, false, true},
                      HighlightCase{"TopLeft", {99, 99}, false, true, false, true, false},
                      HighlightCase{"BottomRight", {161, 141}, false, false, true, false, true},
                      HighlightCase{"Inside", {130, 120}, false, true, true, true, true},
                      HighlightCase{
                          "EdgeUnderFixedScale", {162, 120}, true, true, true, true, true},
                      HighlightCase{"Nothing", {20, 20}, false, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameDrawingTest, HighlightIsThinWhileASelectedBoxIsOnTheFrame) {
    add({100, 100, 60, 40}, "car", 1);
    add({20, 150, 30, 30}, "bus", 2);
    // A strip one pixel high across the right edge, so the count of red pixels in it is the width
    // of the highlight.
    const cv::Rect across_right_edge(150, 120, 20, 1);
    draw_hover(ws, {162, 120}, true);
    EXPECT_EQ(count(across_right_edge, kRed), 3);

    // The selected box is not the one under the pointer; its presence on the frame is enough to
    // thin the highlight from 3 pixels to 1.
    ws.document.selection().toggle(ws.document.sequence(), 1, 1);  // the other box
    draw_hover(ws, {162, 120}, true);
    EXPECT_EQ(count(across_right_edge, kRed), 1);
}

TEST_F(FrameDrawingTest, PreviewDrawsTheDraggedRectangleInsteadOfTheGrabbedBox) {
    add({100, 100, 60, 40}, "", 2);
    add({20, 150, 30, 30});

    // The same result as drag_rect: 60 + 10 + 1 = 71 columns from 100, so the last one is 170. The
    // old edge at 159 must be gone, or the box would appear twice.
    EXPECT_EQ(draw_preview(ws, kGrabRight, 0, {159, 120}, {169, 120}), (BoxRect{100, 100, 71, 40}));
    EXPECT_EQ(at(170, 120), kYellow);
    EXPECT_EQ(at(159, 120), kBackground);
    EXPECT_EQ(at(20, 165), kGreen);
    cv::Mat expected = background();
    // The grabbed box is left out of the drawing but still counted.
    cv::putText(expected, "n=2", {5, 30}, cv::FONT_HERSHEY_DUPLEX, 1.0, kGreen, 1, cv::LINE_8);
    EXPECT_TRUE(same(shown()({0, 0, 120, 40}), expected({0, 0, 120, 40})));

    // A new box leaves every box in place.
    EXPECT_EQ(draw_preview(ws, kGrabNone, -1, {200, 20}, {230, 50}), (BoxRect{200, 20, 31, 31}));
    EXPECT_EQ(at(100, 120), cv::Scalar(128, 255, 0));
    EXPECT_EQ(at(200, 35), kYellow);
}

// The two flags guard against a drawing being entered again while it is under way, for example
// from an event handled in the middle of it.
TEST_F(FrameDrawingTest, ADrawingThatIsStillRunningIsNotStartedAgain) {
    add({100, 100, 60, 40});
    ws.view.preview_drawing = true;
    // Callers need the rectangle even when the drawing is skipped, so it is computed and returned
    // all the same.
    EXPECT_EQ(draw_preview(ws, kGrabRight, 0, {159, 120}, {169, 120}), (BoxRect{100, 100, 71, 40}));
    ws.view.hover_drawing = true;
    draw_hover(ws, {10, 10}, false);
    EXPECT_EQ(platform.window.shown_count(), 0);

    ws.view.preview_drawing = false;
    ws.view.hover_drawing = false;
    draw_hover(ws, {10, 10}, false);
    draw_preview(ws, kGrabRight, 0, {159, 120}, {169, 120});
    EXPECT_EQ(platform.window.shown_count(), 2);
    // Each function clears its flag when it is done; a flag left set would block later drawings.
    EXPECT_FALSE(ws.view.hover_drawing);
    EXPECT_FALSE(ws.view.preview_drawing);
}

TEST_F(FrameDrawingTest, ZoomedViewShowsThePartAtTheClampedScrollPosition) {
    cv::Mat image(480, 640, CV_8UC3);
    // Random pixels make a view shifted by even one pixel differ. The upper bound is exclusive, so
    // 256 allows 255.
    cv::randu(image, cv::Scalar::all(0), cv::Scalar::all(256));
    ws.media.current_image = image;
    ws.view.zoom = 2;
    // Far past the end on purpose. At zoom 2 the view is 320 x 240, so the furthest positions are
    // 640 - 320 = 320 and 480 - 240 = 240.
    ws.view.scroll_x = 1000;
    ws.view.scroll_y = 1000;

    draw_frame(ws, 2, false);
    EXPECT_TRUE(same(shown(), image(cv::Rect(320, 240, 320, 240))));
    // The clamped position is also written back to the view.
    EXPECT_EQ(cv::Point(ws.view.scroll_x, ws.view.scroll_y), cv::Point(320, 240));

    add({400, 300, 50, 50}, "", 3);
    draw_frame(ws, 1, false);
    EXPECT_EQ(shown().size(), cv::Size(320, 240));
    // Boxes keep image coordinates, so the scroll position is subtracted to find them in the view:
    // x = 80, y = 85.
    EXPECT_EQ(at(400 - 320, 325 - 240), cv::Scalar(0, 128, 255));
}

// OpenCV fills a rectangle when its thickness is negative, so a width below 1 from the settings
// must become 1 before it gets there.
TEST_F(FrameDrawingTest, WrongLineWidthsDrawThinLinesInsteadOfFailing) {
    add({100, 100, 60, 40}, "", 3);
    for (int width : {0, -1, -50}) {
        ws.config.box_line_width = width;
        ws.config.cross_width = width;
        ws.config.highlight_width = width;
        EXPECT_NO_THROW(draw_frame(ws, 1, false));
        EXPECT_EQ(at(100, 120), cv::Scalar(0, 128, 255));
        EXPECT_EQ(at(101, 120), kBackground);  // neither thick nor filled
        EXPECT_NO_THROW(draw_hover(ws, {10, 200}, false));
        EXPECT_EQ(count({0, 200, 320, 1}, kYellow), 320);
        EXPECT_NO_THROW(draw_hover(ws, {162, 120}, true));
        // The highlight is limited like the outline: one red pixel across the right edge.
        EXPECT_EQ(count({150, 120, 20, 1}, kRed), 1);
        EXPECT_NO_THROW(draw_preview(ws, kGrabNone, -1, {10, 10}, {30, 30}));
    }
}

TEST_F(FrameDrawingTest, RepeatedRedrawsFollowEveryChangeOfTheBoxes) {
    const int box = add({100, 100, 60, 40}, "car", -1);
    add({20, 150, 30, 30}, "bus", 3);
    // Hovering repeatedly draws the same boxes again; each check runs on two redraws.
    const auto hover_twice_then = [&](const std::function<void()>& check) {
        for (int i = 0; i < 2; ++i) {
            // The pointer stays at (250,200) so that the cross-hair misses every pixel checked
            // below.
            draw_hover(ws, {250, 200}, false);
            check();
        }
    };
    hover_twice_then([&] { EXPECT_EQ(at(100, 120), kGreen); });

    // The old place must be bare too; boxes remembered from an earlier redraw would still show at
    // column 100.
    frame().set_rect(box, {110, 100, 60, 40}, false);
    hover_twice_then([&] {
        EXPECT_EQ(at(100, 120), kBackground);
        EXPECT_EQ(at(110, 120), kGreen);
    });

    ws.colors.set_default_color(cv::Scalar(255, 0, 0));
    // Nothing on the frame changed here, only the default colour, and the redraw must notice that
    // as well.
    hover_twice_then([&] { EXPECT_EQ(at(110, 120), cv::Scalar(255, 0, 0)); });

    ws.config.box_line_width = 1;
    hover_twice_then([&] { EXPECT_EQ(at(109, 120), kBackground); });

    ws.document.selection().toggle(ws.document.sequence(), 1, box);
    hover_twice_then([&] {
        // The default colour (255,0,0) lightened by 84 per channel, with black beside it.
        EXPECT_EQ(at(110, 120), cv::Scalar(255, 84, 84));
        EXPECT_EQ(at(109, 120), kBlack);
    });

    frame().set_label_id_difficult(box, "", -1, 0);
    // With neither label nor id there is no text, so no green remains in the strip above the box.
    hover_twice_then([&] { EXPECT_EQ(count({100, 80, 60, 18}, kGreen), 0); });

    frame().erase(box);
    hover_twice_then([&] { EXPECT_EQ(at(110, 120), kBackground); });

    // The new-box colour comes and goes with highlight_new.
    frame().append_new(5, 0, -1, {200, 60, 40, 30}, "");
    // Each value is repeated and then reversed, which covers a redraw with the same flag and a
    // change in both directions.
    for (const bool highlight : {false, false, true, true, false}) {
        draw_frame(ws, 1, highlight);
        EXPECT_EQ(at(200, 75), highlight ? cv::Scalar(255, 0, 255) : cv::Scalar(0, 255, 128));
    }
}

TEST_F(FrameDrawingTest, NothingIsShownWithoutAnImage) {
    ws.media.current_image = cv::Mat();
    add({100, 100, 60, 40});
    draw_frame(ws, 1, false);
    draw_hover(ws, {10, 10}, true);
    // The rectangle does not depend on the image: from 10 to 30 is 20 + 1 = 21.
    EXPECT_EQ(draw_preview(ws, kGrabNone, -1, {10, 10}, {30, 30}), (BoxRect{10, 10, 21, 21}));
    EXPECT_EQ(platform.window.shown_count(), 0);
}

// Interpolation mode, on frame 1 between the track's keyframes on frames 0 and 2: the track,
// named car4, has the interpolated box (100, 100, 60, 40) there.
class TrackDrawingTest : public FrameDrawingTest {
  protected:
    void SetUp() override {
        // The base class sets up the media and the three frames that the track spans.
        FrameDrawingTest::SetUp();
        // Halfway between x = 80 and x = 120 the box is at 100, with the size unchanged.
        store_track({{0, {80, 100, 60, 40}}, {2, {120, 100, 60, 40}}});
        ws.interpolation.label = "car";
        ws.interpolation.id = 4;
    }
    // Starts a new track, enters its keyframes and then computes the boxes between them, so the
    // recomputing comes last.
    void store_track(const std::vector<std::pair<int, BoxRect>>& keyframes) {
        ws.interpolation.begin();
        for (const auto& [n, rect] : keyframes)
            ws.interpolation.set_keyframe(n, rect);
        ws.interpolation.recompute();
    }
    // The track's label as the box label drawing writes it at the track's box.
    cv::Mat with_label(const std::string& text, const cv::Scalar& color) const {
        cv::Mat expected = background();
        // The baseline is again 6 pixels above the box, which has its top at row 100.
        cv::putText(expected, text, {100, 94}, cv::FONT_HERSHEY_SIMPLEX, 0.5, kBlack, 3,
                    cv::LINE_8);
        cv::putText(expected, text, {100, 94}, cv::FONT_HERSHEY_SIMPLEX, 0.5, color, 1, cv::LINE_8);
        return expected;
    }
};

TEST_F(TrackDrawingTest, TheTrackBoxIsMagentaOnAKeyframeAndBlackBetweenKeyframes) {
    const cv::Scalar kMagenta(255, 0, 255);
    struct Case {
        const char* what;
        std::vector<std::pair<int, BoxRect>> keyframes;
        bool interpolating;
        // Empty when no track box may be drawn on frame 1.
        std::optional<cv::Scalar> outline;
    };
    const Case cases[] = {
        {"between keyframes", {{0, {80, 100, 60, 40}}, {2, {120, 100, 60, 40}}}, true, kBlack},
        {"on a keyframe", {{1, {100, 100, 60, 40}}, {2, {120, 100, 60, 40}}}, true, kMagenta},
        {"past the last keyframe", {{0, {100, 100, 60, 40}}}, true, std::nullopt},
        {"after End", {{0, {80, 100, 60, 40}}, {2, {120, 100, 60, 40}}}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store_track(c.keyframes);
        ws.interpolation.label = "car";
        ws.interpolation.id = 4;
        ws.interpolation.interpolation_mode = c.interpolating;
        draw_frame(ws, 1, false);
        if (!c.outline) {
            // Compares the whole image, so neither a label nor a count text may appear.
            EXPECT_TRUE(same(shown(), background()));
            continue;
        }
        EXPECT_EQ(at(100, 120), *c.outline);
        EXPECT_EQ(at(159, 120), *c.outline);
        EXPECT_EQ(at(102, 120), kBackground);  // box_line_width 2
        // Columns 97 and 102 are bare, so the black outline is a plain line and not the five-pixel
        // style of a selected box.
        EXPECT_EQ(at(97, 120), kBackground);
        const cv::Rect band(0, 40, 320, 57);
        EXPECT_TRUE(same(shown()(band), with_label("car4", kGreen)(band)));
    }
}

TEST_F(TrackDrawingTest, TheFramesBoxesAndCountStayUnderTheTrack) {
    add({20, 150, 30, 30}, "", 3);
    ws.interpolation.label = "";
    ws.interpolation.id = -1;
    // The track follows the same label rule as a box: without name and id it shows red stars when
    // difficult.
    ws.interpolation.difficult = true;
    draw_frame(ws, 1, false);
    EXPECT_EQ(at(20, 165), cv::Scalar(0, 128, 255));
    EXPECT_EQ(at(100, 120), kBlack);
    cv::Mat expected = with_label("**", kRed);
    // The count is 1 because the track is not one of the frame's boxes.
    cv::putText(expected, "n=1", {5, 30}, cv::FONT_HERSHEY_DUPLEX, 1.0, kGreen, 1, cv::LINE_8);
    // Rows 0 to 96 hold the count and the label, and end above both outlines.
    const cv::Rect above_boxes(0, 0, 320, 97);
    EXPECT_TRUE(same(shown()(above_boxes), expected(above_boxes)));
}

TEST_F(TrackDrawingTest, ShiftHighlightsOnlyTheTracksBox) {
    add({20, 150, 30, 30}, "", 3);
    draw_hover(ws, {250, 200}, false);
    EXPECT_EQ(count({0, 200, 320, 1}, kYellow), 320);
    EXPECT_EQ(at(100, 120), kBlack);

    draw_hover(ws, {162, 120}, true);  // beside the track's right edge
    EXPECT_EQ(at(159, 120), kRed);
    EXPECT_EQ(at(100, 120), kBlack);
    EXPECT_EQ(count({0, 0, 320, 240}, kYellow), 0);

    // In this mode the boxes of the frame cannot be grabbed, so the pointer beside one marks
    // nothing.
    draw_hover(ws, {18, 165}, true);  // beside the frame box's left edge
    EXPECT_EQ(count({0, 0, 320, 240}, kRed), 0);

    ws.options.fixed_scale = true;
    ws.config.highlight_width = 1;
    draw_hover(ws, {130, 120}, true);
    // Row 120 crosses the outline at columns 100 and 159, one red pixel each at width 1.
    EXPECT_EQ(count({0, 120, 320, 1}, kRed), 2);  // both sides of the outline
}

TEST_F(TrackDrawingTest, PreviewShapesTheTrackBoxOverEveryBoxOfTheFrame) {
    add({20, 150, 30, 30}, "", 3);
    // Plain differences: the right edge follows the pointer by 10 pixels, not 11.
    EXPECT_EQ(draw_preview(ws, kGrabRight, 0, {159, 120}, {169, 120}), (BoxRect{100, 100, 70, 40}));
    EXPECT_EQ(at(169, 120), kYellow);
    // The preview replaces the track's own outline, so its old right edge is gone.
    EXPECT_EQ(at(159, 120), kBackground);
    EXPECT_EQ(at(20, 165), cv::Scalar(0, 128, 255));  // box 0 of the frame is still there
    EXPECT_EQ(count({0, 0, 120, 40}, kGreen), 0);     // no count text

    // Drawn backwards without the extra pixel: 230 - 200 = 30 on each side.
    EXPECT_EQ(draw_preview(ws, kGrabNone, -1, {230, 50}, {200, 20}), (BoxRect{200, 20, 30, 30}));
    EXPECT_EQ(at(200, 35), kYellow);
}

}  // namespace
}  // namespace velmora
