#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "editing_fixture.h"
#include "platform/control_id.h"
#include "platform/key_codes.h"
#include "platform/panel_command.h"
#include "view/panel_keys.h"

namespace velmora {
namespace {

using testing::EditingFixture;

// OpenCV colours are in blue, green, red order, so (0, 0, 255) is red and (0, 255, 255) is yellow.
const cv::Scalar kRed(0, 0, 255);
const cv::Scalar kYellow(0, 255, 255);

class PanelKeysTest : public EditingFixture {
  protected:
    cv::Point scroll() const { return {ws.view.scroll_x, ws.view.scroll_y}; }
    // The held key is down only during the press and is up again on return. No release of `key`
    // itself is sent, so whatever the press noted in the workspace stays noted.
    KeyOutcome press_holding(int held, int key) {
        platform.hold_key(held);
        const KeyOutcome outcome = handle_key_press(ws, key);
        platform.release_key(held);
        return outcome;
    }
};

TEST_F(PanelKeysTest, RoutingKeepsHotkeysFromTheControlsAndLeavesTheLabelFieldItsKeys) {
    struct Case {
        const char* what;
        int focus;
        int key;
        bool press, ctrl_held, window;
        bool handlers, consume, focus_slider;
    };
    const int D = 'D', B = 'B', S = 'S';
    const Case cases[] = {
        {"hotkey", kFrameSlider, D, true, false, true, true, true, false},
        {"hotkey release", kFrameSlider, D, false, false, true, true, true, false},
        {"hotkey without window", kFrameSlider, D, true, false, false, true, false, false},
        {"return hotkey", kFrameSlider, keys::kSpace, true, false, true, true, true, false},
        {"S", kFrameSlider, S, true, false, true, true, true, false},
        {"F4", kFrameSlider, keys::kF4, true, false, true, true, true, false},
        {"keypad plus", kFrameSlider, keys::kNumpadAdd, true, false, true, true, true, false},
        {"keypad minus", kFrameSlider, keys::kNumpadSubtract, true, false, true, true, true, false},
        {"plus", kFrameSlider, keys::kPlusEquals, true, false, true, true, true, false},
        {"minus", kFrameSlider, keys::kMinus, true, false, true, true, true, false},
        {"other letter", kFrameSlider, B, true, false, true, true, false, false},
        {"arrow", kFrameSlider, keys::kLeft, true, false, true, true, false, false},
        {"Enter", kFrameSlider, keys::kReturn, true, false, true, true, false, false},
        {"Escape", kFrameSlider, keys::kEscape, true, false, true, true, false, false},
        {"Ctrl+arrow", kFrameSlider, keys::kLeft, true, true, true, true, true, false},
        {"arrow release under Ctrl", kFrameSlider, keys::kLeft, false, true, true, true, false,
         false},
        {"Ctrl+Escape", kFrameSlider, keys::kEscape, true, true, true, true, true, false},
        {"typing a label", kLabelCombo, D, true, false, true, false, false, false},
        {"typing a label under Ctrl", kLabelCombo, B, true, true, true, false, true, false},
        {"Enter in the label", kLabelCombo, keys::kReturn, true, false, true, false, true, true},
        {"Enter release in the label", kLabelCombo, keys::kReturn, false, false, true, false, true,
         false},
        {"hotkey in the frame field", kFrameNumber, D, true, false, true, false, false, false},
        {"return hotkey in the frame field", kFrameNumber, keys::kSpace, true, false, true, false,
         false, false},
        {"digit in the frame field", kFrameNumber, '7', true, false, true, false, false, false},
        {"Enter in the frame field", kFrameNumber, keys::kReturn, true, false, true, false, false,
         false},
        {"Escape in the frame field", kFrameNumber, keys::kEscape, true, false, true, false, false,
         false},
        {"Ctrl+G in the frame field", kFrameNumber, 'G', true, true, true, true, true, false},
        {"release under Ctrl in the frame field", kFrameNumber, 'G', false, true, true, false,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws.panel.set_focus(c.focus);
        if (c.ctrl_held) platform.hold_key(keys::kControl);
        if (!c.window) platform.window.user_closes();
        const KeyRouting routing = route_key(ws, c.key, c.press);
        EXPECT_EQ(routing.run_handlers, c.handlers);
        EXPECT_EQ(routing.consume, c.consume);
        EXPECT_EQ(routing.focus_slider, c.focus_slider);
        platform.release_key(keys::kControl);
        if (!c.window) platform.window.create("clip.avi", 320, 240);
    }

    // Configured hotkeys replace the defaults.
    ws.panel.set_focus(kFrameSlider);
    ws.config.hotkey_right = 'L';
    EXPECT_TRUE(route_key(ws, 'L', true).consume);
    EXPECT_FALSE(route_key(ws, 'D', true).consume);
}

TEST_F(PanelKeysTest, CtrlSAsksForGtSaveAndNothingElse) {
    frame().append_box(1, 0, -1, {100, 100, 40, 30}, "car");
    // The box spans x from 100 to 140, so the pointer rests at its right edge, where a shift press
    // would have something to highlight.
    ws.interaction.last_point = {140, 115};
    const int shown = platform.window.shown_count();
    // Only the command is named, so the comparison also requires the remaining fields of the
    // outcome to have their defaults.
    EXPECT_EQ(press_holding(keys::kControl, 'S'), KeyOutcome{.command = kGtSave});
    EXPECT_EQ(platform.window.shown_count(), shown);  // 'S' is the shift hotkey: no highlight
    EXPECT_FALSE(ws.interaction.shift_noted);

    platform.hold_key(keys::kControl);
    // The release reports nothing, so one Ctrl+S asks for one save.
    EXPECT_EQ(handle_key_release(ws, 'S'), KeyOutcome{});
    platform.release_key(keys::kControl);
}

TEST_F(PanelKeysTest, CtrlZUndoesAndCtrlYOrCtrlShiftZRedo) {
    EXPECT_EQ(press_holding(keys::kControl, 'Z'), KeyOutcome{.command = kUndo});
    EXPECT_EQ(press_holding(keys::kControl, 'Y'), KeyOutcome{.command = kRedo});
    // press_holding holds a single key, so the second modifier is held around the call.
    platform.hold_key(keys::kShift);
    EXPECT_EQ(press_holding(keys::kControl, 'Z'), KeyOutcome{.command = kRedo});
    platform.release_key(keys::kShift);
    EXPECT_NE(handle_key_press(ws, 'Z').command, kUndo);  // without Ctrl, Z is just a key
    platform.hold_key(keys::kControl);
    EXPECT_EQ(handle_key_release(ws, 'Z'), KeyOutcome{});
    platform.release_key(keys::kControl);
}

TEST_F(PanelKeysTest, CtrlGAsksForAFrameWhereverTheFocusIs) {
    for (int focus : {int(kFrameSlider), int(kFrameNumber), int(kGtLoad), 0}) {
        SCOPED_TRACE(focus);
        ws.panel.set_focus(focus);
        EXPECT_EQ(press_holding(keys::kControl, 'G'), KeyOutcome{.command = kGoToFrameCommand});
    }
    EXPECT_EQ(handle_key_press(ws, 'G'), KeyOutcome{});
}

// Space (the default Next & Predict key) would click the focused button; the other keys keep
// reaching the controls.
using PanelKeysWithoutMediaTest = testing::WorkspaceFixture;

TEST_F(PanelKeysWithoutMediaTest, OnlyTheNextAndPredictKeyIsKeptFromTheControls) {
    ASSERT_FALSE(ws.media.open);
    struct Case {
        int focus, key;
        bool consume;
    };
    const Case cases[] = {
        {kOpenVideo, keys::kSpace, true},
        {kExit, keys::kSpace, true},
        {0, keys::kSpace, true},
        {kOpenVideo, 'D', false},
        {kOpenVideo, keys::kReturn, false},
        {kOpenVideo, keys::kEscape, false},
        {kOpenVideo, keys::kLeft, false},
        {kLabelCombo, keys::kSpace, false},
        {kFrameNumber, keys::kSpace, false},
        {kFixedScale, 'S', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "focus " << c.focus << " key " << c.key);
        ws.panel.set_focus(c.focus);
        EXPECT_EQ(route_key(ws, c.key, true).consume, c.consume);
        EXPECT_EQ(route_key(ws, c.key, false).consume, c.consume);
    }

    // The configured key, not Space as such.
    ws.config.hotkey_return = 'R';
    ws.panel.set_focus(kOpenVideo);
    EXPECT_TRUE(route_key(ws, 'R', true).consume);
    EXPECT_FALSE(route_key(ws, keys::kSpace, true).consume);
}

TEST_F(PanelKeysTest, CtrlArrowsScrollAZoomedViewByTwentyPixels) {
    int shown = platform.window.shown_count();
    EXPECT_EQ(press_holding(keys::kControl, keys::kRight), KeyOutcome{});
    EXPECT_EQ(scroll(), cv::Point(0, 0));  // zoom 1: nothing moves, nothing is drawn
    EXPECT_EQ(platform.window.shown_count(), shown);

    ws.view.zoom = 2;
    struct Step {
        int held, key;
        cv::Point scroll;
    };
    const Step steps[] = {
        {keys::kControl, keys::kRight, {20, 0}},
        {keys::kControl, keys::kDown, {20, 20}},
        {'W', keys::kDown, {20, 40}},  // the ctrl hotkey stands for Ctrl
        {keys::kControl, keys::kLeft, {0, 40}},
        {keys::kControl, keys::kUp, {0, 20}},
    };
    for (const Step& step : steps) {
        press_holding(step.held, step.key);
        EXPECT_EQ(scroll(), step.scroll) << step.key;
        EXPECT_EQ(platform.window.shown_count(), ++shown) << step.key;
    }
    press_holding(keys::kControl, keys::kLeft);  // at the edge: no change, no redraw
    EXPECT_EQ(platform.window.shown_count(), shown);

    ws.busy.label_dialog_open = true;
    press_holding(keys::kControl, keys::kDown);
    EXPECT_EQ(scroll(), cv::Point(0, 20));
}

TEST_F(PanelKeysTest, CtrlPlusAndMinusZoomAtThePointer) {
    ws.view.last_pointer = {100, 50};
    press_holding(keys::kControl, keys::kPlusEquals);
    EXPECT_EQ(ws.view.zoom, 2);
    EXPECT_EQ(scroll(), cv::Point(50, 25));
    EXPECT_EQ(platform.window.last_shown().size(), cv::Size(160, 120));
    press_holding(keys::kControl, keys::kNumpadAdd);
    EXPECT_EQ(ws.view.zoom, 3);
    press_holding('W', keys::kMinus);
    press_holding(keys::kControl, keys::kNumpadSubtract);
    EXPECT_EQ(ws.view.zoom, 1);
    EXPECT_EQ(platform.window.last_shown().size(), cv::Size(320, 240));

    ws.busy.label_dialog_open = true;
    press_holding(keys::kControl, keys::kPlusEquals);
    EXPECT_EQ(ws.view.zoom, 1);
}

TEST_F(PanelKeysTest, ShiftHighlightsTheGrabbedPartOnceAndReleasingItBringsTheCrossHair) {
    frame().append_box(1, 0, -1, {100, 100, 40, 30}, "car");
    send(pointer::kMove, {139, 115});  // on the right edge
    // Both the real Shift key and its hotkey must go through the same cycle. The release at the
    // end of a round clears shift_noted, which lets the second round start afresh.
    for (int shift_key : {int(keys::kShift), int('S')}) {
        SCOPED_TRACE(shift_key);
        int shown = platform.window.shown_count();
        EXPECT_EQ(handle_key_press(ws, shift_key), KeyOutcome{});
        EXPECT_EQ(platform.window.shown_count(), ++shown);
        // This point lies on the right edge of the box, away from the pointer, so red here means
        // the edge was highlighted.
        EXPECT_EQ(shown_at({139, 105}), kRed);
        // This point is left of the box at the height of the pointer, where the horizontal line of
        // the cross hair runs. Yellow is absent while Shift is down and appears after the release.
        EXPECT_NE(shown_at({10, 115}), kYellow);

        handle_key_press(ws, shift_key);  // auto-repeat
        EXPECT_EQ(platform.window.shown_count(), shown);

        EXPECT_EQ(handle_key_release(ws, shift_key), KeyOutcome{});
        EXPECT_EQ(platform.window.shown_count(), ++shown);
        EXPECT_EQ(shown_at({10, 115}), kYellow);
        EXPECT_FALSE(ws.interaction.shift_noted);
    }

    // During a box drag Shift draws nothing; once it is up the next press highlights again.
    send(pointer::kLeftDown, {50, 50});
    const int shown = platform.window.shown_count();
    handle_key_press(ws, keys::kShift);
    // The release during the drag is silent too, and it leaves no noted press behind that would
    // suppress the highlight checked below.
    handle_key_release(ws, keys::kShift);
    EXPECT_EQ(platform.window.shown_count(), shown);
    send(pointer::kLeftUp, {50, 50});
    handle_key_press(ws, keys::kShift);
    EXPECT_TRUE(ws.interaction.shift_noted);
}

TEST_F(PanelKeysTest, HotkeysBecomeSliderKeysWhileTheSliderHasTheFocus) {
    struct Case {
        int key, slider_key;
    };
    const Case cases[] = {
        {'A', keys::kLeft},     {'D', keys::kRight},           {'Q', keys::kPageUp},
        {'E', keys::kPageDown}, {keys::kSpace, keys::kReturn}, {'B', 0},
        {keys::kLeft, 0}};
    ASSERT_EQ(ws.panel.focus(), kFrameSlider);
    for (const Case& c : cases) {
        EXPECT_EQ(handle_key_press(ws, c.key).slider_key, c.slider_key) << c.key;
        EXPECT_EQ(handle_key_release(ws, c.key).slider_key, c.slider_key) << c.key;
    }

    EXPECT_EQ(press_holding(keys::kControl, 'D').slider_key, 0);
    EXPECT_EQ(press_holding('W', 'D').slider_key, 0);
    EXPECT_EQ(press_holding(keys::kShift, 'D').slider_key, 0);
    ws.busy.label_dialog_open = true;
    EXPECT_EQ(handle_key_press(ws, 'D').slider_key, 0);
    EXPECT_EQ(handle_key_release(ws, 'D').slider_key, 0);
    ws.busy.label_dialog_open = false;
    ws.panel.set_focus(kOpenVideo);
    EXPECT_EQ(handle_key_press(ws, 'D').slider_key, 0);
    EXPECT_EQ(handle_key_release(ws, 'D').slider_key, 0);
}

TEST_F(PanelKeysTest, AKeyThatFindsTheViewBusyDoesNothingAndSaysSo) {
    ws.view.last_pointer = {100, 50};
    frame().append_box(1, 0, -1, {100, 100, 40, 30}, "car");
    std::mutex mutex;
    std::condition_variable changed;
    bool locked = false;
    bool done = false;
    std::thread worker([&] {
        // The view lock is taken on another thread and kept while that thread waits: the wait
        // gives up `mutex` only, not the view lock.
        std::lock_guard view(ws.worker.view_lock());
        std::unique_lock lock(mutex);
        locked = true;
        changed.notify_all();
        changed.wait(lock, [&] { return done; });
    });
    {
        std::unique_lock lock(mutex);
        // The presses must not start before the worker owns the view lock. The predicate also
        // covers a notification that came before this wait.
        changed.wait(lock, [&] { return locked; });
    }
    const int shown = platform.window.shown_count();
    // The handlers have to return at once instead of waiting for the lock. The worker lets go only
    // after `done` is set further down, so a blocking handler would hang the test here.
    EXPECT_TRUE(press_holding(keys::kControl, keys::kPlusEquals).view_busy);
    EXPECT_TRUE(handle_key_press(ws, keys::kShift).view_busy);
    EXPECT_EQ(ws.view.zoom, 1);
    EXPECT_FALSE(ws.interaction.shift_noted);
    EXPECT_EQ(platform.window.shown_count(), shown);
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    changed.notify_all();
    // After the join the view lock is certainly free, so the same key must work now.
    worker.join();

    EXPECT_FALSE(press_holding(keys::kControl, keys::kPlusEquals).view_busy);
    EXPECT_EQ(ws.view.zoom, 2);
}

}  // namespace
}  // namespace velmora
