#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/panel_commands.h"
#include "editing_fixture.h"
#include "platform/control_id.h"
#include "platform/key_codes.h"
#include "support/annotation_setup.h"
#include "view/printers.h"

namespace velmora {
namespace {

using testing::EditingFixture;

// Outline colours expected of the track: magenta on a frame that has a keyframe, black on a frame
// whose box is interpolated.
const cv::Scalar kMagenta(255, 0, 255);
const cv::Scalar kBlack(0, 0, 0);

// Interpolation on the four frames of the editing fixture, driven through the panel buttons
// and the image window's pointer events.
class InterpolationTest : public EditingFixture {
  protected:
    void begin() { run_panel_command(ws, kBeginInterpolate); }
    void end() { run_panel_command(ws, kEndInterpolate); }

    // Keeps the stored order, so expecting {0, 1, 2} after frame 1 was added last also checks that
    // the keyframes stay sorted by frame.
    std::vector<int> keyframe_frames() const {
        std::vector<int> frames;
        for (const Keyframe& keyframe : ws.interpolation.keyframes)
            frames.push_back(keyframe.frame);
        return frames;
    }
    // Finds stored keyframes only, unlike box_at, which also returns interpolated boxes. A frame
    // without a keyframe gives nullopt, so a comparison with a rectangle fails instead of reading
    // through a null pointer.
    std::optional<BoxRect> keyframe(int n) const {
        const Keyframe* stored = ws.interpolation.keyframe_at(n);
        return stored ? std::optional<BoxRect>(stored->rect) : std::nullopt;
    }
    // The two buttons must be opposites of each other and agree with the mode flag.
    void expect_buttons(bool interpolating) {
        EXPECT_EQ(ws.panel.enabled(kBeginInterpolate), !interpolating);
        EXPECT_EQ(ws.panel.enabled(kEndInterpolate), interpolating);
        EXPECT_EQ(ws.interpolation.interpolation_mode, interpolating);
    }
    // Keyframes (20, 20, 40, 30) on frame 0 and (80, 50, 40, 30) on frame 2, drawn by hand;
    // frame 1 lies between them, frame 3 after them. Frame 1 is shown at the end.
    void draw_two_keyframes() {
        // Relies on begin() having run with frame 0 shown, since the first drag goes to the
        // current frame.
        drag({20, 20}, {60, 50});
        go_to_frame(2);
        drag({80, 50}, {120, 80});
        go_to_frame(1);
    }
};

TEST_F(InterpolationTest, KeyframesDrawnOnTwoFramesFillTheRunAtEnd) {
    ws.panel.set_text(kLabelCombo, "car");
    frame(0).append_box(7, 0, -1, {200, 150, 40, 40}, "bus");  // a box loaded before
    // Starting from a clean frame means that the later dirty and unsaved checks see only what the
    // track does.
    frame(0).mark_clean();
    ws.panel.set_focus(kLabelCombo);

    begin();
    expect_buttons(true);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);

    // Plain differences: the rectangle spans |to - from| on each side.
    drag({20, 20}, {60, 50});
    EXPECT_EQ(ws.panel.text(kBoxRectangle), "20,20,40,30");
    go_to_frame(3);
    // Dragged from the bottom-right corner up to the top-left one; the stored rectangle is still
    // (80, 50, 60, 60).
    drag({140, 110}, {80, 50});
    EXPECT_EQ(keyframe_frames(), (std::vector<int>{0, 3}));
    EXPECT_EQ(ws.interpolation.label, "car");
    EXPECT_EQ(ws.interpolation.id, 0);
    // The gestures drew the track, not boxes of the frames.
    EXPECT_EQ(frame(0).count(), 1);
    EXPECT_TRUE(frame(3).empty());
    EXPECT_FALSE(ws.document.unsaved());

    end();
    expect_buttons(false);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    // From frame 0 to 3, x, y and height grow by 20, 10 and 10 a frame. The width grows by 20 / 3,
    // so 46.67 becomes 47 and 53.33 becomes 53.
    const BoxRect expected[] = {
        {20, 20, 40, 30}, {40, 30, 47, 40}, {60, 40, 53, 50}, {80, 50, 60, 60}};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const FrameGt& boxes = frame(n);
        // Frame 0 keeps its bus box and the track's box is appended after it, hence the look at
        // the last index.
        ASSERT_EQ(boxes.count(), n == 0 ? 2 : 1);
        const int last = boxes.count() - 1;
        const GtBox& box = boxes.box(last);
        EXPECT_EQ(BoxRect(box.x, box.y, box.w, box.h), expected[n]);
        EXPECT_EQ(box.label, "car");
        EXPECT_EQ(box.id, 0);
        EXPECT_EQ(box.difficult, 0);
        EXPECT_FALSE(box.is_new);
        EXPECT_EQ(boxes.tracker_slot(last), -1);
        // The ratio comes from the rounded rectangle: 47 / 40 = 1.175 on frame 1.
        EXPECT_DOUBLE_EQ(boxes.aspect(last), static_cast<double>(box.w) / box.h);
        EXPECT_TRUE(boxes.dirty());
    }
    EXPECT_EQ(frame(0).box(0).label, "bus");
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_TRUE(ws.panel.enabled(kGtSave));
    EXPECT_EQ(platform.window.title(), "clip.avi (00000003*)");
    // The call also uses up the number it returns. Getting 1 shows that the four boxes share ID 0
    // instead of taking one each.
    EXPECT_EQ(ws.document.next_auto_id("car"), 1);  // the track took one ID

    // Back to editing the frame's boxes, which are drawn in the ordinary way.
    EXPECT_NE(shown_at({80, 80}), kMagenta);
    drag({200, 150}, {250, 200});
    EXPECT_EQ(frame(3).count(), 2);
}

TEST_F(InterpolationTest, EndWithoutKeyframesAddsNothing) {
    begin();
    right_click({50, 50});
    end();
    expect_buttons(false);
    for (int n = 0; n < 4; ++n) {
        EXPECT_TRUE(frame(n).empty()) << n;
        EXPECT_FALSE(frame(n).dirty()) << n;
    }
    EXPECT_FALSE(ws.document.unsaved());
    EXPECT_FALSE(ws.panel.enabled(kGtSave));

    // A second End, queued before the button was disabled, adds nothing either.
    begin();
    // A single keyframe is enough for End to write a box, on that frame alone. If the second End
    // wrote it again, the count would be 2.
    drag({20, 20}, {60, 50});
    end();
    end();
    EXPECT_EQ(frame(0).count(), 1);
}

TEST_F(InterpolationTest, BeginIsRefusedWhileOtherWorkHoldsTheWorkspace) {
    struct Case {
        const char* what;
        std::function<void(Workspace&)> hold;
        std::function<void(Workspace&)> release;
    };
    const Case cases[] = {
        {"tracking pass", [](Workspace& w) { w.busy.tracking_busy = true; },
         [](Workspace& w) { w.busy.tracking_busy = false; }},
        {"ground-truth command", [](Workspace& w) { w.busy.busy_gt = true; },
         [](Workspace& w) { w.busy.busy_gt = false; }},
        {"message box", [](Workspace& w) { w.busy.modal_open = true; },
         [](Workspace& w) { w.busy.modal_open = false; }},
        {"no media", [](Workspace& w) { w.media.open = false; },
         [](Workspace& w) { w.media.open = true; }},
    };
    frame().append_box(1, 0, -1, {20, 20, 40, 40}, "car");
    ws.document.selection().toggle(ws.document.sequence(), 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws.panel.set_focus(kLabelCombo);
        const int shown = platform.window.shown_count();
        c.hold(ws);
        begin();
        c.release(ws);
        expect_buttons(false);
        EXPECT_EQ(ws.document.selection().size(), 1);
        EXPECT_EQ(platform.window.shown_count(), shown);
        EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    }
    begin();
    expect_buttons(true);
    EXPECT_TRUE(ws.document.selection().empty());
}

TEST_F(InterpolationTest, BeginStartsAnEmptyTrackAndShowsIt) {
    ws.panel.set_text(kLabelCombo, "car");
    begin();
    drag({20, 20}, {60, 50});
    end();
    // Set by hand on the finished track so that the next Begin has a value to reset.
    ws.interpolation.difficult = true;

    begin();
    EXPECT_TRUE(ws.interpolation.unnamed());
    EXPECT_FALSE(ws.interpolation.difficult);
    EXPECT_TRUE(ws.interpolation.keyframes.empty());
    EXPECT_TRUE(ws.interpolation.interpolated_frames.empty());
    // The frame's box stays on screen; the finished track is not drawn over it.
    EXPECT_NE(shown_at({20, 35}), kMagenta);
    // The point lies on the left edge of (20, 20, 40, 30), which the first track left on frame 0.
    // Neither track colour may appear there.
    EXPECT_NE(shown_at({20, 35}), kBlack);
    drag({100, 100}, {150, 150});
    EXPECT_EQ(shown_at({100, 120}), kMagenta);
    // The first track took ID 0 for "car".
    EXPECT_EQ(ws.interpolation.id, 1);
}

TEST_F(InterpolationTest, TheFirstStoredKeyframeNamesTheTrackByTheLabelMode) {
    ws.panel.set_text(kLabelCombo, "car");
    struct Case {
        int mode;
        std::string label;
        int id;
    };
    for (const Case& c :
         {Case{kBoxOnly, "", -1}, Case{kBoxLabel, "car", -1}, Case{kBoxLabelAutoId, "car", 0}}) {
        SCOPED_TRACE(c.mode);
        // Emptying the ID table makes the automatic numbers start at 0 for each case.
        testing::load_annotation(ws.document,
                                 [](GtSequence&, AutoIdTable& auto_ids) { auto_ids.clear(); });
        ws.options.label_mode = c.mode;
        begin();
        drag({20, 20}, {60, 50});
        EXPECT_EQ(ws.interpolation.label, c.label);
        EXPECT_EQ(ws.interpolation.id, c.id);
        end();
    }

    // Once named, later keyframes keep the name; an unnamed track is named at the next one.
    ws.options.label_mode = kBoxLabelAutoId;
    begin();
    drag({20, 20}, {60, 50});
    go_to_frame(2);
    drag({20, 20}, {60, 50});
    EXPECT_EQ(ws.interpolation.id, 1);
    // The last case of the loop took ID 0 and this track took 1 at its first keyframe. The second
    // keyframe used up no number, so 2 is next.
    EXPECT_EQ(ws.document.next_auto_id("car"), 2);
    end();

    ws.options.label_mode = kBoxOnly;
    begin();
    drag({20, 20}, {60, 50});
    // The mode in force when a keyframe is stored counts, not the one at Begin, so the unnamed
    // track can still get its label here.
    ws.options.label_mode = kBoxLabel;
    drag({20, 20}, {70, 50});  // replaces the keyframe of frame 2
    EXPECT_EQ(ws.interpolation.label, "car");
    EXPECT_EQ(keyframe(2), BoxRect(20, 20, 50, 30));
    EXPECT_TRUE(platform.label_selector_requests.empty());
}

TEST_F(InterpolationTest, PopupLabelSelectAsksUntilTheTrackIsNamed) {
    ws.options.label_mode = kPopupLabelSelect;
    ws.panel.add_item(kLabelCombo, "person", 0);
    ws.panel.add_item(kLabelCombo, "car", 1);
    ws.document.next_auto_id("person");
    platform.label_selector_answers.push_back(std::nullopt);  // Cancel
    platform.label_selector_answers.push_back(LabelSelectorValues{{}, "person", true});

    begin();
    drag({20, 20}, {60, 50});
    EXPECT_TRUE(ws.interpolation.unnamed());
    EXPECT_EQ(keyframe_frames(), std::vector<int>{0});  // Cancel keeps the keyframe
    go_to_frame(2);
    drag({20, 20}, {60, 50});
    EXPECT_EQ(ws.interpolation.label, "person");
    EXPECT_EQ(ws.interpolation.id, 1);
    drag({20, 20}, {80, 50});
    ASSERT_EQ(platform.label_selector_requests.size(), 2u);
    EXPECT_EQ(platform.label_selector_requests[0].labels,
              (std::vector<std::string>{"person", "car"}));
    EXPECT_EQ(platform.label_selector_requests[1].text, "");
    EXPECT_FALSE(ws.busy.label_dialog_open);
    end();

    // "Enable Auto ID" off: the label alone; the check state is remembered.
    platform.label_selector_answers.push_back(LabelSelectorValues{{}, "car", false});
    begin();
    drag({20, 20}, {60, 50});
    EXPECT_EQ(ws.interpolation.label, "car");
    EXPECT_EQ(ws.interpolation.id, -1);
    EXPECT_FALSE(ws.options.auto_id_enabled);
}

TEST_F(InterpolationTest, NewRectanglesBelowTheMinimumSizeOnBothSidesAreDropped) {
    begin();
    const int shown = platform.window.shown_count();
    drag({100, 100}, {109, 109});  // 9 x 9
    EXPECT_TRUE(ws.interpolation.keyframes.empty());
    EXPECT_GT(platform.window.shown_count(), shown);
    EXPECT_TRUE(ws.interpolation.unnamed());

    drag({100, 100}, {150, 103});  // 50 x 3: the height is raised to 10
    EXPECT_EQ(keyframe(0), BoxRect(100, 100, 50, 10));
    // The panel keeps the height as dragged, 3, while the stored keyframe has the raised height of
    // 10.
    EXPECT_EQ(ws.panel.text(kBoxRectangle), "100,100,50,3");
}

TEST_F(InterpolationTest, ShiftDragsReshapeTheTracksBoxIntoAKeyframe) {
    begin();
    draw_two_keyframes();  // frame 1 holds the interpolated box (50, 35, 40, 30)
    // Halfway between the keyframes: x = (20 + 80) / 2 = 50 and y = (20 + 50) / 2 = 35. The grab
    // points below are chosen for this box, so the test stops if it differs.
    ASSERT_EQ(ws.interpolation.box_at(1), BoxRect(50, 35, 40, 30));

    // A Shift-click released where it was pressed makes no keyframe.
    holding(keys::kShift, [&] { click({90, 50}); });
    EXPECT_EQ(keyframe_frames(), (std::vector<int>{0, 2}));
    EXPECT_EQ(ws.interpolation.box_at(1), BoxRect(50, 35, 40, 30));

    // The box spans 50 to 90 across and 35 to 65 down. Moving the right edge by 20 gives width 60;
    // moving the inside by (-10, 10) keeps the size; moving the corner by (-5, -10) leaves the
    // right and bottom edges in place, giving 45 x 40.
    struct Case {
        const char* what;
        cv::Point from, to;
        BoxRect expected;
    };
    const Case cases[] = {
        {"drag the right edge", {90, 50}, {110, 50}, {50, 35, 60, 30}},
        {"drag the inside", {70, 50}, {60, 60}, {40, 45, 40, 30}},
        {"drag the top-left corner", {50, 35}, {45, 25}, {45, 25, 45, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the keyframe of the previous case and rebuilds the interpolated box, so each
        // drag starts from (50, 35, 40, 30). In the first pass there is no such keyframe to
        // remove.
        ws.interpolation.remove_keyframe(1);
        ws.interpolation.recompute();
        holding(keys::kShift, [&] { drag(c.from, c.to); });
        EXPECT_EQ(keyframe_frames(), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(keyframe(1), c.expected);
        EXPECT_EQ(ws.interpolation.box_at(1), c.expected);
    }

    // Nothing to grab away from the track's box, nor on a frame past its last keyframe.
    holding(keys::kShift, [&] { drag({200, 200}, {220, 220}); });
    go_to_frame(3);
    // The point is inside the box of keyframe 2, but the track ends there and has no box on frame
    // 3 to grab.
    holding(keys::kShift, [&] { drag({100, 65}, {110, 65}); });
    EXPECT_EQ(keyframe_frames(), (std::vector<int>{0, 1, 2}));
}

TEST_F(InterpolationTest, TheFramesOwnBoxesCannotBeEditedMeanwhile) {
    // Added as a new box so that the right press below has something it could take back.
    frame(1).append_new(3, 0, -1, {200, 150, 40, 40}, "bus");
    go_to_frame(1);
    begin();
    holding(keys::kShift, [&] { drag({220, 170}, {240, 190}); });  // inside the bus box
    right_click({220, 170});  // would take back the new box outside interpolation mode
    holding(keys::kShift, [&] { right_click({220, 170}); });
    holding(keys::kShift, [&] { double_click({220, 170}); });
    EXPECT_EQ(rects(1), std::vector<BoxRect>{BoxRect(200, 150, 40, 40)});
    EXPECT_TRUE(ws.interpolation.keyframes.empty());
    EXPECT_TRUE(platform.label_id_requests.empty());
}

TEST_F(InterpolationTest, ARightPressRemovesTheKeyframeOfTheFrame) {
    begin();
    draw_two_keyframes();
    const int shown = platform.window.shown_count();
    // The press is far from the track's box on purpose: the frame shown decides what is removed,
    // not the pointer position.
    right_click({5, 5});  // frame 1 has no keyframe: nothing changes, but it is redrawn
    EXPECT_EQ(keyframe_frames(), (std::vector<int>{0, 2}));
    EXPECT_GT(platform.window.shown_count(), shown);
    // The point is on the left edge of the interpolated box (50, 35, 40, 30).
    EXPECT_EQ(shown_at({50, 50}), kBlack);

    go_to_frame(2);
    EXPECT_EQ(shown_at({80, 65}), kMagenta);
    // Shift makes no difference to a right press during interpolation.
    holding(keys::kShift, [&] { right_click({5, 5}); });
    EXPECT_EQ(keyframe_frames(), std::vector<int>{0});
    // With one keyframe left the track shrinks to that frame, so frame 1 loses its interpolated
    // box as well.
    EXPECT_EQ(ws.interpolation.interpolated_frames, std::vector<int>{0});
    EXPECT_NE(shown_at({80, 65}), kMagenta);
    // Neither colour on the former left edge means that the track has no box on frame 2 any more,
    // not even an interpolated one.
    EXPECT_NE(shown_at({80, 65}), kBlack);

    go_to_frame(0);
    right_click({5, 5});
    EXPECT_TRUE(ws.interpolation.keyframes.empty());
    EXPECT_TRUE(ws.interpolation.interpolated_frames.empty());
    end();
    EXPECT_TRUE(frame(0).empty());
}

TEST_F(InterpolationTest, AShiftDoubleClickOnTheTracksBoxEditsItsName) {
    ws.panel.set_text(kLabelCombo, "car");
    begin();
    draw_two_keyframes();
    go_to_frame(2);

    double_click({100, 65});  // without Shift: a click inside, nothing else
    platform.label_id_answers.push_back(LabelIdValues{"van", 9, true});
    holding(keys::kShift, [&] { double_click({200, 200}); });  // not on the track's box
    EXPECT_TRUE(platform.label_id_requests.empty());

    holding(keys::kShift, [&] { double_click({100, 65}); });
    ASSERT_EQ(platform.label_id_requests.size(), 1u);
    EXPECT_EQ(platform.label_id_requests[0].label, "car");
    EXPECT_EQ(platform.label_id_requests[0].id, 0);
    EXPECT_FALSE(platform.label_id_requests[0].difficult);
    EXPECT_EQ(ws.interpolation.label, "van");
    EXPECT_EQ(ws.interpolation.id, 9);
    EXPECT_TRUE(ws.interpolation.difficult);
    EXPECT_FALSE(ws.busy.label_dialog_open);

    platform.label_id_answers.push_back(std::nullopt);  // Cancel
    holding(keys::kShift, [&] { double_click({100, 65}); });
    EXPECT_EQ(ws.interpolation.label, "van");

    end();
    EXPECT_EQ(frame(1).box(0).label, "van");
    EXPECT_EQ(frame(1).box(0).id, 9);
    EXPECT_EQ(frame(1).box(0).difficult, 1);
    EXPECT_EQ(keyframe_frames(), (std::vector<int>{0, 2}));
}

TEST_F(InterpolationTest, OpeningMediaEndsTheTrackWithoutAddingBoxes) {
    begin();
    // One keyframe is waiting when the media changes. Ending with the button would have turned it
    // into a box.
    drag({20, 20}, {60, 50});
    open_video_at(make_video("other.avi", 3, "MJPG", {320, 240}));
    ws.worker.stop_worker();
    serve_all();
    expect_buttons(false);
    EXPECT_TRUE(ws.interpolation.keyframes.empty());
    EXPECT_FALSE(ws.document.sequence().any_box());
    EXPECT_FALSE(ws.document.unsaved());
}

TEST_F(InterpolationTest, TheButtonsWaitForAGestureThatHoldsTheView) {
    // A gesture holds the view lock, as the worker does while a label dialog waits for the UI
    // thread: the button keeps serving that thread's work instead of blocking.
    std::atomic<bool> held{false};
    // Sets held only once it owns the lock, then keeps the lock until the button has served the UI
    // thread three times. The ten-second limit prevents a hang: if the button blocked without
    // serving, the lock would be released in the end and the count check below would fail.
    std::thread gesture([&] {
        std::lock_guard lock(ws.worker.view_lock());
        held = true;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (platform.serve_calls < 3 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Without this wait begin() could get the lock first, never need to serve, and leave the
    // thread to run into its time limit.
    while (!held)
        std::this_thread::yield();
    begin();
    // Joined before the checks, as the thread uses locals of this test by reference.
    gesture.join();
    EXPECT_GE(platform.serve_calls, 3);
    // Begin was delayed by the gesture, not refused.
    expect_buttons(true);
}

}  // namespace
}  // namespace velmora
