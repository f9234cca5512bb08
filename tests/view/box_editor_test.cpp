#include <gtest/gtest.h>

#include <optional>

#include "editing_fixture.h"
#include "platform/control_id.h"
#include "platform/key_codes.h"
#include "support/annotation_setup.h"
#include "view/printers.h"

namespace velmora {
namespace {

using testing::EditingFixture;

// The wheel delta sits in the upper 16 bits, as in a Windows wheel message, where 120 is one
// notch.
constexpr int kWheelUp = 120 << 16;
// Multiplied rather than shifted, because shifting a negative value left is not a constant
// expression before C++20.
constexpr int kWheelDown = -120 * 65536;

// OpenCV colours are ordered blue, green, red, so full green and full red make yellow.
const cv::Scalar kYellow(0, 255, 255);
const cv::Scalar kBlack(0, 0, 0);

class BoxEditorTest : public EditingFixture {};

TEST_F(BoxEditorTest, AClickOnOnePixelCreatesNothing) {
    const int shown = platform.window.shown_count();
    // Press and release on one pixel span 1 x 1, below the minimum on both sides, so neither the
    // frame nor the document may count as changed.
    click({100, 100});
    EXPECT_TRUE(frame().empty());
    EXPECT_FALSE(ws.document.unsaved());
    EXPECT_FALSE(frame().dirty());
    EXPECT_EQ(platform.window.title(), "clip.avi (00000000)");
    EXPECT_GT(platform.window.shown_count(), shown);  // redrawn all the same
}

// A side is |to - from + 1|. The drag is refused when both sides are below 10; if one reaches 10,
// the other is raised to it. From 100,100 to 150,103 that is 51 x 4, kept as 51 x 10.
TEST_F(BoxEditorTest, ADragCreatesABoxSpanningBothPointsRaisedToTheMinimumSize) {
    struct Case {
        cv::Point from, to;
        std::optional<BoxRect> box;
    };
    // The origin is the smaller coordinate of the two points on each axis. In the last case 90 -
    // 100 + 1 = -9 makes a width of 9, raised to 10 because the height of 31 is enough.
    const Case cases[] = {
        {{100, 100}, {150, 103}, BoxRect{100, 100, 51, 10}},
        {{150, 150}, {100, 100}, BoxRect{100, 100, 49, 49}},  // +1 before the absolute value
        {{100, 100}, {104, 140}, BoxRect{100, 100, 10, 41}},
        {{100, 100}, {108, 108}, std::nullopt},  // 9 x 9: both sides below 10
        {{100, 100}, {90, 130}, BoxRect{90, 100, 10, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.box));
        frame().clear_boxes();
        drag(c.from, c.to);
        if (!c.box) {
            EXPECT_TRUE(frame().empty());
            continue;
        }
        // Fatal on failure, because the checks below read box 0.
        ASSERT_EQ(frame().count(), 1);
        EXPECT_EQ(rects(), std::vector<BoxRect>{*c.box});
        EXPECT_TRUE(frame().box(0).is_new);
        // The ratio comes from the raised size: the first case stores 51 / 10, not the 51 / 4 of
        // the drag itself.
        EXPECT_DOUBLE_EQ(frame().aspect(0), static_cast<double>(c.box->w) / c.box->h);
        // The field shows the dragged rectangle, before the minimum size applies.
        EXPECT_EQ(ws.panel.text(kBoxRectangle),
                  cv::format("%d,%d,%d,%d", std::min(c.from.x, c.to.x), std::min(c.from.y, c.to.y),
                             std::abs(c.to.x - c.from.x + 1), std::abs(c.to.y - c.from.y + 1)));
    }
    EXPECT_TRUE(ws.document.unsaved());
    // The asterisk marks unsaved changes; it has to agree with the document's flag and the enabled
    // save button.
    EXPECT_EQ(platform.window.title(), "clip.avi (00000000*)");
    EXPECT_TRUE(ws.panel.enabled(kGtSave));
}

TEST_F(BoxEditorTest, MovementsPreviewTheDragOrShowTheCrossHair) {
    send(pointer::kMove, {50, 60});
    EXPECT_EQ(ws.panel.text(kPointerPosition), "50,60");
    // Both points lie far from the pointer at 50,60, one on its row and one on its column, so the
    // lines must reach well beyond the pointer.
    EXPECT_EQ(shown_at({10, 60}), kYellow);
    EXPECT_EQ(shown_at({50, 10}), kYellow);

    send(pointer::kLeftDown, {100, 100});
    const int shown = platform.window.shown_count();
    send(pointer::kMove, {100, 100});  // where the press was: nothing to draw
    EXPECT_EQ(platform.window.shown_count(), shown);
    send(pointer::kMove, {150, 130});
    // Both end pixels count: 150 - 100 + 1 = 51 and 130 - 100 + 1 = 31.
    EXPECT_EQ(ws.panel.text(kBoxRectangle), "100,100,51,31");
    EXPECT_EQ(shown_at({100, 115}), kYellow);  // left side of the preview
    EXPECT_EQ(shown_at({150, 115}), kYellow);  // right side
    // Row 130 is the pointer's row, and x = 10 is left of the preview, where a cross-hair line
    // would run.
    EXPECT_NE(shown_at({10, 130}), kYellow);   // no cross-hair during a drag
    // The preview exists on screen alone; the box enters the frame on release.
    EXPECT_TRUE(frame().empty());
    send(pointer::kLeftUp, {150, 130});
    EXPECT_EQ(rects(), std::vector<BoxRect>{BoxRect(100, 100, 51, 31)});
}

TEST_F(BoxEditorTest, ShiftDragsMoveOrResizeTheGrabbedPart) {
    struct Case {
        const char* what;
        BoxRect box;
        bool fixed_scale, fixed_aspect_ratio;
        cv::Point from, to;
        BoxRect expected;
    };
    // The place of the press decides what is grabbed. An edge moves alone: 160 - 100 + 1 = 61 wide
    // with the left side fixed. A corner leaves the opposite one at 140,130. The inside shifts the
    // box by the pointer's path, and with Fixed Scale an edge does the same: 20,3 takes 100,100 to
    // 120,103.
    const Case cases[] = {
        {"drag the right edge",
         {100, 100, 40, 30},
         false,
         false,
         {140, 115},
         {160, 115},
         {100, 100, 61, 30}},
        {"drag the top-left corner",
         {100, 100, 40, 30},
         false,
         false,
         {101, 99},
         {90, 80},
         {90, 82, 50, 48}},
        {"drag the inside",
         {100, 100, 40, 30},
         false,
         false,
         {120, 115},
         {130, 120},
         {110, 105, 40, 30}},
        {"Fixed Scale moves on an edge",
         {100, 100, 40, 30},
         true,
         false,
         {140, 115},
         {160, 118},
         {120, 103, 40, 30}},
        {"Fixed AspectRatio keeps 2:1",
         {100, 100, 40, 20},
         false,
         true,
         {140, 110},
         {160, 110},
         {100, 95, 61, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame().clear_boxes();
        frame().append_box(3, 0, -1, c.box, "car");
        ws.options.fixed_scale = c.fixed_scale;
        ws.options.fixed_aspect_ratio = c.fixed_aspect_ratio;
        holding(keys::kShift, [&] { drag(c.from, c.to); });
        EXPECT_EQ(rects(), std::vector<BoxRect>{c.expected});
        EXPECT_TRUE(frame().modified(0));
        EXPECT_FALSE(frame().box(0).is_new);
        // With a fixed ratio, a width of 61 asks for a height of 30.5, which becomes 31, and the
        // top goes from 100 to 95 to keep the box centred near row 110. The stored ratio stays
        // exactly 2 although 61 / 31 is not, so rounding does not creep into it.
        const double ratio = c.fixed_aspect_ratio ? 2.0 : double(c.expected.w) / c.expected.h;
        EXPECT_DOUBLE_EQ(frame().aspect(0), ratio);
    }
}

// The first click of a Shift+double-click is such a click: it must not resize the box it is on.
TEST_F(BoxEditorTest, AShiftClickReleasedWhereItWasPressedChangesNothing) {
    // Right, left and top edge, bottom-right corner and inside. On the right edge a resize would
    // change the box even without movement: 140 - 100 + 1 = 41 instead of 40.
    const cv::Point clicks[] = {{140, 115}, {100, 115}, {120, 100}, {139, 129}, {120, 115}};
    for (const cv::Point at : clicks) {
        SCOPED_TRACE(::testing::PrintToString(at));
        frame().clear_boxes();
        frame().append_box(3, 0, -1, {100, 100, 40, 30}, "car");
        frame().mark_clean();
        // The frame and the document keep separate change flags; both are reset so that an earlier
        // click cannot show through in this pass.
        testing::set_unsaved(ws.document, false);
        holding(keys::kShift, [&] { click(at); });
        EXPECT_EQ(rects(), std::vector<BoxRect>{BoxRect(100, 100, 40, 30)});
        EXPECT_FALSE(frame().modified(0));  // its tracker is not restarted either
        EXPECT_FALSE(frame().dirty());
        EXPECT_FALSE(ws.document.unsaved());
    }
}

TEST_F(BoxEditorTest, AShiftDragAwayFromEveryBoxChangesNothing) {
    frame().append_box(3, 0, -1, {100, 100, 40, 30}, "car");
    frame().mark_clean();
    // The same drag without Shift would span 51 x 51, enough for a new box, so this also shows
    // that a Shift drag does not fall back to drawing.
    holding(keys::kShift, [&] { drag({10, 10}, {60, 60}); });
    EXPECT_EQ(rects(), std::vector<BoxRect>{BoxRect(100, 100, 40, 30)});
    EXPECT_FALSE(frame().dirty());
    EXPECT_FALSE(ws.document.unsaved());
}

TEST_F(BoxEditorTest, ARightClickTakesBackOnlyTheNewestNewBox) {
    frame().append_box(1, 0, -1, {10, 10, 30, 30}, "loaded");
    frame().mark_clean();
    drag({100, 100}, {150, 150});
    drag({200, 100}, {250, 150});
    ASSERT_EQ(frame().count(), 3);

    // The point 5,5 is on none of the boxes: the order of creation decides what goes, not the
    // position of the click.
    right_click({5, 5});
    EXPECT_EQ(rects(), (std::vector<BoxRect>{{10, 10, 30, 30}, {100, 100, 51, 51}}));
    right_click({5, 5});
    EXPECT_EQ(rects(), std::vector<BoxRect>{BoxRect(10, 10, 30, 30)});

    // The loaded box stays, and with nothing to take back nothing is redrawn.
    const int shown = platform.window.shown_count();
    right_click({5, 5});
    EXPECT_EQ(frame().count(), 1);
    EXPECT_EQ(platform.window.shown_count(), shown);
    // Taking back the drawn boxes does not take back the unsaved mark, even though the loaded box
    // is all that is left.
    EXPECT_TRUE(ws.document.unsaved());
}

TEST_F(BoxEditorTest, ARightClickSparesNewBoxesOfSelectedTrajectories) {
    frame().append_new(5, 0, -1, {10, 10, 30, 30}, "car");
    frame().append_new(6, 0, -1, {100, 100, 30, 30}, "car");
    ws.document.selection().toggle(ws.document.sequence(), 0, 1);  // the newer one is selected
    // Box 1 is the newest but selected, so it is passed over and box 0 goes. The second click
    // finds nothing but the selected box and leaves it.
    right_click({5, 5});
    EXPECT_EQ(rects(), std::vector<BoxRect>{BoxRect(100, 100, 30, 30)});
    right_click({5, 5});
    EXPECT_EQ(frame().count(), 1);
}

// Boxes: car1 on frames 0..2 (a trajectory), bus2 and person3 on frame 0.
class ShiftRightClickTest : public BoxEditorTest {
  protected:
    void SetUp() override {
        BoxEditorTest::SetUp();
        // The shared label and id tie the car boxes into a trajectory, although the box moves one
        // pixel to the right per frame.
        for (int n = 0; n < 3; ++n) {
            frame(n).append_box(1, 0, -1, {20 + n, 20, 40, 40}, "car");
            frame(n).mark_clean();
        }
        frame().append_box(2, 0, -1, {120, 20, 40, 40}, "bus");
        frame().append_box(3, 0, -1, {220, 20, 40, 40}, "person");
        // Frame 0 is marked clean a second time because bus and person were appended after the
        // loop had marked it.
        frame().mark_clean();
    }
    void shift_right_click(cv::Point at) {
        holding(keys::kShift, [&] { right_click(at); });
    }
    // Labels come in the order of the frame's boxes, so comparing them also checks that the
    // remaining boxes keep their order.
    std::vector<std::string> labels(int n = 0) {
        std::vector<std::string> result;
        for (const GtBox& box : frame(n).boxes())
            result.push_back(box.label);
        return result;
    }
};

TEST_F(ShiftRightClickTest, OnAnEmptySpotDeletesEveryBoxOfTheFrame) {
    shift_right_click({300, 200});
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(ws.document.unsaved());
    // Deletion stops at the current frame: the car box of the next frame survives.
    EXPECT_EQ(frame(1).count(), 1);
}

TEST_F(ShiftRightClickTest, OnAnEmptySpotSparesTheSelectedTrajectories) {
    // Frame 0, box 0: this selects the whole car trajectory, which then shields the car box while
    // bus and person are deleted.
    ws.document.selection().toggle(ws.document.sequence(), 0, 0);
    shift_right_click({300, 200});
    EXPECT_EQ(labels(), std::vector<std::string>{"car"});
    EXPECT_TRUE(ws.document.unsaved());
}

TEST_F(ShiftRightClickTest, OnABoxDeletesItOrItsWholeSelectedTrajectory) {
    ws.document.selection().toggle(ws.document.sequence(), 0, 0);
    // The bus is not part of the selected trajectory, so it goes alone and the selection has no
    // say in it.
    shift_right_click({140, 40});  // inside bus2
    EXPECT_EQ(labels(), (std::vector<std::string>{"car", "person"}));

    shift_right_click({21, 40});  // the left edge of car1: its trajectory goes from every frame
    EXPECT_EQ(labels(), std::vector<std::string>{"person"});
    for (int n = 1; n < 3; ++n)
        EXPECT_TRUE(frame(n).empty()) << n;
    // The selected trajectory has no boxes left, so it must not stay in the selection.
    EXPECT_TRUE(ws.document.selection().empty());
    EXPECT_TRUE(ws.document.unsaved());
}

TEST_F(ShiftRightClickTest, OnAnUnselectedBoxOfATrajectoryDeletesThatBoxAlone) {
    // The point is inside the car box, but nothing is selected. Belonging to a trajectory is not
    // enough to delete the boxes of other frames.
    shift_right_click({40, 40});
    EXPECT_EQ(labels(), (std::vector<std::string>{"bus", "person"}));
    EXPECT_EQ(frame(1).count(), 1);
}

TEST_F(BoxEditorTest, AShiftRightClickOnAnEmptyFrameDoesNothing) {
    const int shown = platform.window.shown_count();
    holding(keys::kShift, [&] { right_click({100, 100}); });
    EXPECT_EQ(platform.window.shown_count(), shown);
    EXPECT_FALSE(ws.document.unsaved());
}

TEST_F(BoxEditorTest, NewBoxesAreLabelledByTheLabelMode) {
    ws.panel.set_text(kLabelCombo, "car");
    struct Case {
        int mode;
        std::string label;
        int id;
    };
    // An id of -1 means none was given. kBoxOnly ignores the text in the label combo, while
    // kBoxLabel copies it.
    for (const Case& c : {Case{kBoxOnly, "", -1}, Case{kBoxLabel, "car", -1}}) {
        ws.options.label_mode = c.mode;
        frame().clear_boxes();
        drag({100, 100}, {150, 150});
        ASSERT_EQ(frame().count(), 1);
        EXPECT_EQ(frame().box(0).label, c.label) << c.mode;
        EXPECT_EQ(frame().box(0).id, c.id) << c.mode;
    }

    // AutoID counts per label from an empty table: 0, 1, 2.
    ws.options.label_mode = kBoxLabelAutoId;
    frame().clear_boxes();
    // The drags run from x = 20 to 60, 80 to 120 and 140 to 180, so the boxes stay apart.
    for (int i = 0; i < 3; ++i)
        drag({20 + 60 * i, 100}, {60 + 60 * i, 150});
    ASSERT_EQ(frame().count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame().box(i).label, "car");
        EXPECT_EQ(frame().box(i).id, i);
        EXPECT_EQ(frame().box(i).difficult, 0);
    }
    // None of these modes may open the label dialog.
    EXPECT_TRUE(platform.label_selector_requests.empty());
}

TEST_F(BoxEditorTest, PopupLabelSelectAsksForTheLabelAndRemembersAutoId) {
    ws.options.label_mode = kPopupLabelSelect;
    ws.panel.add_item(kLabelCombo, "person", 0);
    ws.panel.add_item(kLabelCombo, "car", 1);
    ws.document.next_auto_id("person");  // person has handed out 0 already

    platform.label_selector_answers.push_back(LabelSelectorValues{{}, "person", true});
    platform.label_selector_answers.push_back(LabelSelectorValues{{}, "bus", false});
    platform.label_selector_answers.push_back(std::nullopt);  // Cancel
    for (int i = 0; i < 3; ++i)
        drag({20 + 60 * i, 100}, {60 + 60 * i, 150});

    ASSERT_EQ(frame().count(), 3);
    EXPECT_EQ(frame().box(0).label, "person");
    EXPECT_EQ(frame().box(0).id, 1);
    EXPECT_EQ(frame().box(1).label, "bus");
    EXPECT_EQ(frame().box(1).id, -1);
    EXPECT_EQ(frame().box(2).label, "");
    EXPECT_EQ(frame().box(2).id, -1);

    ASSERT_EQ(platform.label_selector_requests.size(), 3u);
    const LabelSelectorValues& first = platform.label_selector_requests[0];
    EXPECT_EQ(first.labels, (std::vector<std::string>{"person", "car"}));
    EXPECT_EQ(first.text, "");
    EXPECT_TRUE(first.auto_id);
    EXPECT_FALSE(platform.label_selector_requests[2].auto_id);  // the unchecked box is kept
    EXPECT_FALSE(ws.options.auto_id_enabled);
    EXPECT_FALSE(ws.busy.label_dialog_open);
}

TEST_F(BoxEditorTest, ADragWhoseFrameChangedCommitsNothing) {
    // The release waits in the queue while the slider's frame is loaded first.
    send(pointer::kLeftDown, {100, 100});
    send(pointer::kMove, {150, 150});
    platform.window.send_pointer(pointer::kLeftUp, 150, 150);
    go_to_frame(1);
    EXPECT_TRUE(frame(0).empty());
    EXPECT_TRUE(frame(1).empty());

    // The frame changes between press and release.
    send(pointer::kLeftDown, {100, 100});
    send(pointer::kMove, {150, 150});
    go_to_frame(2);
    send(pointer::kLeftUp, {150, 150});
    EXPECT_TRUE(frame(1).empty());
    EXPECT_TRUE(frame(2).empty());
    // A drag left active here would make later movements continue it on the wrong frame.
    EXPECT_FALSE(ws.interaction.box_drag_active);
    EXPECT_FALSE(ws.document.unsaved());

    // A fresh drag on the new frame works normally after the two abandoned ones.
    drag({100, 100}, {150, 150});
    EXPECT_EQ(rects(2), std::vector<BoxRect>{BoxRect(100, 100, 51, 51)});
}

TEST_F(BoxEditorTest, SingleObjectReplacesTheBoxesOfTheFrame) {
    frame().append_box(1, 0, -1, {10, 10, 30, 30}, "a");
    frame().append_box(2, 0, -1, {60, 10, 30, 30}, "b");
    ws.options.single_object = true;
    // Labels play no part in the replacement: both a and b go, though the new box matches neither.
    drag({100, 100}, {150, 150});
    EXPECT_EQ(rects(), std::vector<BoxRect>{BoxRect(100, 100, 51, 51)});
}

TEST_F(BoxEditorTest, DrawingANewBoxOfTheMinimumSpanEndsTheSelection) {
    frame().append_box(1, 0, -1, {10, 10, 30, 30}, "car");
    ws.document.selection().toggle(ws.document.sequence(), 0, 0);
    // A width of 10 is just enough to create the box, and its height of 6 is raised to 10.
    drag({100, 100}, {109, 105});  // spans 9 pixels (a box 10 wide): the selection stays
    EXPECT_EQ(ws.document.selection().size(), 1);
    // The selection depends on the distance between the points, 110 - 100 = 10, not on the box
    // width, which had already reached 10 in the drag before.
    drag({100, 100}, {110, 101});  // spans 10
    EXPECT_TRUE(ws.document.selection().empty());
    EXPECT_EQ(frame().count(), 3);
}

// The car stands at the same place on frames 0 to 2 and forms a trajectory; the bus exists on
// frame 0 alone.
class DoubleClickTest : public BoxEditorTest {
  protected:
    void SetUp() override {
        BoxEditorTest::SetUp();
        for (int n = 0; n < 3; ++n)
            frame(n).append_box(1, 0, -1, {20, 20, 60, 60}, "car");
        frame().append_box(2, 0, -1, {150, 20, 60, 60}, "bus");
    }
};

TEST_F(DoubleClickTest, ADoubleClickTogglesTheTrajectoryAndItsSelectedStyle) {
    double_click({50, 50});
    ASSERT_EQ(ws.document.selection().size(), 1);
    // Label, id, first frame and last frame: a double-click on frame 0 selects the car through
    // frame 2.
    EXPECT_EQ(ws.document.selection()[0], (Trajectory{"car", 1, 0, 2}));
    // The box starts at x = 20, so x = 18 is outside it. The black frame surrounds the outline and
    // does not paint over it.
    EXPECT_EQ(shown_at({18, 40}), kBlack);  // the black frame around a selected box
    EXPECT_NE(shown_at({20, 40}), kBlack);

    double_click({50, 50});
    EXPECT_TRUE(ws.document.selection().empty());
    EXPECT_NE(shown_at({18, 40}), kBlack);

    double_click({300, 200});  // on no box
    EXPECT_TRUE(ws.document.selection().empty());
}

TEST_F(DoubleClickTest, AShiftDoubleClickEditsTheBoxOrItsSelectedTrajectory) {
    platform.label_id_answers.push_back(LabelIdValues{"lorry", 9, true});
    holding(keys::kShift, [&] { double_click({180, 50}); });
    ASSERT_EQ(platform.label_id_requests.size(), 1u);
    EXPECT_EQ(platform.label_id_requests[0].label, "bus");
    EXPECT_EQ(platform.label_id_requests[0].id, 2);
    EXPECT_EQ(frame().box(1).label, "lorry");
    EXPECT_EQ(frame().box(1).id, 9);
    EXPECT_EQ(frame().box(1).difficult, 1);
    EXPECT_EQ(frame().box(0).label, "car");

    ws.document.selection().toggle(ws.document.sequence(), 0, 0);
    platform.label_id_answers.push_back(LabelIdValues{"van", 4, false});
    holding(keys::kShift, [&] { double_click({50, 50}); });
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(frame(n).box(0).label, "van") << n;
        EXPECT_EQ(frame(n).box(0).id, 4) << n;
    }
    EXPECT_TRUE(ws.document.selection().empty());
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_FALSE(ws.busy.label_dialog_open);

    platform.label_id_answers.push_back(std::nullopt);  // Cancel, on the box's right edge
    holding(keys::kShift, [&] { double_click({79, 50}); });
    EXPECT_EQ(frame().box(0).label, "van");
    EXPECT_EQ(frame().box(0).w, 60);
    EXPECT_EQ(platform.label_id_requests.size(), 3u);
    EXPECT_FALSE(ws.busy.label_dialog_open);
}

TEST_F(DoubleClickTest, ADoubleClickAfterThePressFrameChangedDoesNothing) {
    send(pointer::kLeftDown, {50, 50});
    send(pointer::kLeftUp, {50, 50});
    // The car is at the same place on frame 1, so the double-click does land on a box; the changed
    // frame is what keeps it from selecting.
    go_to_frame(1);
    send(pointer::kLeftDoubleClick, {50, 50});
    EXPECT_TRUE(ws.document.selection().empty());
}

TEST_F(BoxEditorTest, CtrlWheelZoomsAtThePointerAndCtrlDragScrolls) {
    send(pointer::kWheel, {100, 50}, kWheelUp);  // without Ctrl
    EXPECT_EQ(ws.view.zoom, 1);

    // The image point under the pointer stays put: 100 - 100 / 2 = 50 and 50 - 50 / 2 = 25 become
    // the scroll position. Half of the 320 x 240 image per axis is shown.
    holding(keys::kControl, [&] { send(pointer::kWheel, {100, 50}, kWheelUp); });
    EXPECT_EQ(ws.view.zoom, 2);
    EXPECT_EQ(cv::Point(ws.view.scroll_x, ws.view.scroll_y), cv::Point(50, 25));
    EXPECT_EQ(platform.window.last_shown().size(), cv::Size(160, 120));

    // Image points at zoom 2 are window points plus the scroll position.
    send(pointer::kMove, {10, 10});
    EXPECT_EQ(ws.panel.text(kPointerPosition), "60,35");
    drag({10, 10}, {40, 30});
    EXPECT_EQ(rects(), std::vector<BoxRect>{BoxRect(60, 35, 31, 21)});

    // Dragged past the shown part of the image, the box still ends on the image.
    drag({100, 60}, {319, 239});
    EXPECT_EQ(rects().back(), BoxRect(150, 85, 170, 155));
    // Leaves one box, so the count after the Ctrl drag shows whether that drag drew another.
    frame().erase(1);

    holding(keys::kControl, [&] {
        send(pointer::kLeftDown, {100, 100});
        // The picture follows the pointer: 20 left and 10 up raise the scroll position from 50,25
        // to 70,35.
        send(pointer::kMove, {80, 90});
        EXPECT_EQ(cv::Point(ws.view.scroll_x, ws.view.scroll_y), cv::Point(70, 35));
        send(pointer::kMove, {130, 130});
        send(pointer::kLeftUp, {130, 130});
    });
    // The pointer ends 30 right of and 30 below the press: 50 - 30 = 20, while 25 - 30 = -5 is
    // held at 0.
    EXPECT_EQ(cv::Point(ws.view.scroll_x, ws.view.scroll_y), cv::Point(20, 0));
    EXPECT_EQ(frame().count(), 1);  // a Ctrl drag draws no box

    // The ctrl hotkey W stands for Ctrl.
    holding('W', [&] { send(pointer::kWheel, {0, 0}, kWheelDown); });
    EXPECT_EQ(ws.view.zoom, 1);
    // Zoom 1 is the lower limit, so another notch down changes nothing.
    holding('W', [&] { send(pointer::kWheel, {0, 0}, kWheelDown); });
    EXPECT_EQ(ws.view.zoom, 1);
}

}  // namespace
}  // namespace velmora
