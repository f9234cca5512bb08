#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <opencv2/core.hpp>

#include "app/media_open.h"
#include "app/panel_commands.h"
#include "app/panel_startup.h"
#include "platform/control_id.h"
#include "support/annotation_setup.h"
#include "support/synthetic_sequence.h"
#include "support/video_fixture.h"
#include "support/workspace_fixture.h"
#include "tracking/lk/lk_tracker.h"
#include "tracking/sskcf/sskcf_vot16.h"
#include "tracking/tracker_factory.h"
#include "tracking/tracking_driver.h"
#include "view/box_drawing.h"
#include "view/frame_navigation.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::intersectionOverUnion;
using testing::SceneMotion;
using testing::SceneSpec;

// Rounds position and size separately, halves to the even neighbour as cvRound does: 10.5 becomes
// 10 and 11.5 becomes 12. The right edge is therefore x + w of rounded values and can differ by a
// pixel from the rounded true edge.
BoxRect rounded(const cv::Rect2f& r) {
    return {cvRound(r.x), cvRound(r.y), cvRound(r.width), cvRound(r.height)};
}

// Keeps the geometry alone, so two boxes can be compared by place and size whatever their label,
// id or flags.
BoxRect rect_of(const GtBox& box) {
    return {box.x, box.y, box.w, box.h};
}

cv::Rect2f float_rect(const GtBox& box) {
    return {static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
            static_cast<float>(box.h)};
}

std::vector<std::string> labels_of(const FrameGt& frame) {
    std::vector<std::string> labels;
    for (const GtBox& box : frame.boxes())
        labels.push_back(box.label);
    return labels;
}

// One slot per box, in box order. A slot is an index into ws.trackers, and -1 marks a box without
// a tracker.
std::vector<int> slots_of(const FrameGt& frame) {
    std::vector<int> slots;
    for (int i = 0; i < frame.count(); ++i)
        slots.push_back(frame.tracker_slot(i));
    return slots;
}

// Becomes the suffix of the test name. Two parameters with the same suffix would clash, so a third
// tracker type needs its own name here.
std::string tracker_name(const ::testing::TestParamInfo<int>& info) {
    return info.param == kRobustTracker ? "robust" : "accurate";
}

// Counts the filled entries and not the pool's size, because the pool may hold empty pointers.
int trackers_in_pool(const Workspace& ws) {
    int count = 0;
    for (const auto& tracker : ws.trackers)
        count += tracker != nullptr;
    return count;
}

// Boxes on a generated scene, carried by pressing Next & Predict and serving the worker's
// request on the test's thread.
class TrackingDriverTest : public testing::WorkspaceFixture {
  protected:
    // The panel as the program starts it (its tracker combo filled), without a configuration
    // file.
    TrackingDriverTest() {
        // Cleared before initialize_panel runs, so the setup already finds no file name and the
        // tests start from the built-in options.
        ws.config_file_name.clear();
        initialize_panel(ws);
    }

    // Writes `setup`'s frames as a video and opens it; the worker is stopped.
    void open_scene(const SceneSpec& setup) {
        // Kept in the fixture because its truth rectangles are what carried boxes are later
        // measured against.
        scene = testing::makeSequence(setup);
        const std::string path = dir.file("scene.avi");
        ASSERT_TRUE(testing::write_video(path, "MJPG", scene.frames));
        // Read back from the file because MJPG is lossy: a displayed frame can match these pixels
        // exactly, but not those of scene.frames.
        frames = testing::decode_all(path);
        open_video_at(path);
        ASSERT_TRUE(ws.media.open);
        // With the worker stopped, requests wait until serve_all runs them on this thread, so a
        // test needs no lock to read the workspace.
        ws.worker.stop_worker();
    }
    void open_small_scene(SceneMotion motion = SceneMotion::kTranslation, int frames = 8) {
        open_scene(testing::smallScene(motion, frames));
    }

    // Looks up the frame at the moment of the call. After a pass the same expression names the
    // next frame, so values of the old frame must be read before the pass or through
    // sequence()[f].
    FrameGt& current() { return testing::setup_frame(ws.document, ws.media.current_frame); }
    // Adds to the current frame a box flagged as new, which is what makes a pass carry it when
    // nothing is selected.
    int add_new(const BoxRect& rect, const std::string& label, int id = -1, int difficult = 0) {
        return current().append_new(id, difficult, -1, rect, label);
    }
    BoxRect object_box(int frame) const { return rounded(scene.truth[frame]); }

    // Next & Predict through the panel, served here; the view worker is stopped.
    void press_enter() {
        // The command leaves a request behind and serve_all carries it out, so the whole pass is
        // over when this returns.
        run_panel_command(ws, kNextAndPredict);
        serve_all();
    }
    void choose_tracker(int type) {
        // The selection is set before the command because the command is given just the control's
        // id and has to take the value from the panel. The combo index is also the tracker type.
        ws.panel.set_selection(kTrackerCombo, type);
        run_panel_command(ws, kTrackerCombo);
    }

    // truth[f] is the object's exact rectangle on frame f, in floating point.
    testing::SyntheticSequence scene;
};

TEST_F(TrackingDriverTest, NewBoxesAreCarriedToTheNextFrameWithLabelIdAndDifficult) {
    open_small_scene();
    add_new({200, 20, 40, 40}, "tree");
    current().clear_new_flags();  // an earlier box, not new
    add_new(object_box(0), "car", 4, 1);
    testing::setup_frame(ws.document, 1).append_box(-1, 0, -1, {10, 150, 30, 30}, "sign");
    const double car_aspect = current().aspect(1);

    press_enter();

    EXPECT_EQ(ws.media.current_frame, 1);
    EXPECT_EQ(ws.panel.slider_position(kFrameSlider), 1);
    EXPECT_EQ(ws.panel.text(kFrameNumber), "1");
    const FrameGt& next = ws.document.sequence()[1];
    ASSERT_EQ(labels_of(next), (std::vector<std::string>{"sign", "car"}));
    const GtBox& car = next.box(1);
    EXPECT_EQ(car.id, 4);
    EXPECT_EQ(car.difficult, 1);
    EXPECT_TRUE(car.is_new);
    EXPECT_EQ(car.classid, -1);
    EXPECT_EQ(car.pose, "Unspecified");
    EXPECT_EQ(next.tracker_slot(1), 0);
    EXPECT_FALSE(next.modified(1));
    EXPECT_DOUBLE_EQ(next.aspect(1), car_aspect);
    EXPECT_GT(intersectionOverUnion(float_rect(car), scene.truth[1]), 0.6);

    const FrameGt& first = ws.document.sequence()[0];
    EXPECT_EQ(slots_of(first), (std::vector<int>{-1, 0}));
    EXPECT_FALSE(first.modified(1));
    EXPECT_NE(dynamic_cast<SSKCF_vot16*>(ws.trackers[0].get()), nullptr);
    EXPECT_EQ(trackers_in_pool(ws), 1);
    EXPECT_EQ(ws.trackers.last_tracked_frame, 1);

    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_TRUE(ws.panel.enabled(kGtSave));
    EXPECT_EQ(platform.window.title(), "scene.avi (00000001*)");
    EXPECT_EQ(platform.wait_cursor_shown, 1);
    EXPECT_EQ(platform.wait_cursor_depth, 0);
    // The carried box is drawn in the new-box colour.
    const cv::Mat shown = platform.window.last_shown();
    const cv::Vec3b edge = shown.at<cv::Vec3b>(car.y + car.h / 2, car.x);
    EXPECT_EQ(cv::Scalar(edge[0], edge[1], edge[2]), kNewBoxColor);
    EXPECT_TRUE(platform.messages.empty());
}

// One reason for a pass to be refused: name ends up in the test name, and apply puts the workspace
// into that state.
struct Refusal {
    std::string name;
    std::function<void(Workspace&)> apply;
};

class TrackingDriverRefusalTest : public TrackingDriverTest,
                                  public ::testing::WithParamInterface<Refusal> {};

TEST_P(TrackingDriverRefusalTest, ThePassDoesNothing) {
    open_small_scene(SceneMotion::kTranslation, 4);
    add_new(object_box(0), "car", 0);
    GetParam().apply(ws);
    const int frame = ws.media.current_frame;
    const int boxes = ws.document.sequence()[frame].count();
    const int shown = platform.window.shown_count();
    const bool busy = ws.busy.tracking_busy;

    press_enter();

    EXPECT_EQ(ws.media.current_frame, frame);
    EXPECT_EQ(ws.document.sequence()[frame].count(), boxes);
    for (int f = frame + 1; f < ws.document.sequence().size(); ++f)
        EXPECT_TRUE(ws.document.sequence()[f].empty()) << f;
    EXPECT_EQ(trackers_in_pool(ws), 0);
    EXPECT_EQ(platform.window.shown_count(), shown);
    EXPECT_EQ(ws.busy.tracking_busy, busy);  // a refused pass leaves the running pass's flag
    EXPECT_TRUE(platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Guards, TrackingDriverRefusalTest,
    ::testing::Values(
        Refusal{"no_media", [](Workspace& ws) { ws.media.open = false; }},
        Refusal{"last_frame",
                [](Workspace& ws) {
                    load_frame(ws, 3, true);
                    testing::setup_frame(ws.document, 3)
                        .append_new(0, 0, -1, {100, 100, 40, 40}, "car");
                }},
        Refusal{"pass_running", [](Workspace& ws) { ws.busy.tracking_busy = true; }},
        Refusal{"ground_truth_command", [](Workspace& ws) { ws.busy.busy_gt = true; }},
        Refusal{"export", [](Workspace& ws) { ws.busy.busy_export = true; }},
        Refusal{"label_dialog", [](Workspace& ws) { ws.busy.label_dialog_open = true; }},
        Refusal{"message_box", [](Workspace& ws) { ws.busy.modal_open = true; }},
        Refusal{"frame_jump", [](Workspace& ws) { ws.busy.displaying = true; }},
        Refusal{"interpolation",
                [](Workspace& ws) { ws.interpolation.interpolation_mode = true; }}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(TrackingDriverTest, WithoutNewBoxesOrSelectionThePassOnlyAdvances) {
    open_small_scene(SceneMotion::kTranslation, 6);
    add_new(object_box(0), "car", 0);
    current().clear_new_flags();
    // A trajectory that does not cover the frame is still deselected.
    testing::setup_frame(ws.document, 3).append_box(2, 0, -1, {20, 20, 30, 30}, "bus");
    ws.document.selection().toggle(ws.document.sequence(), 3, 0);

    press_enter();

    EXPECT_EQ(ws.media.current_frame, 1);
    EXPECT_EQ(ws.panel.slider_position(kFrameSlider), 1);
    EXPECT_TRUE(ws.document.sequence()[1].empty());
    EXPECT_TRUE(ws.document.selection().empty());
    EXPECT_EQ(trackers_in_pool(ws), 0);
    EXPECT_EQ(ws.trackers.last_tracked_frame, -1);
    EXPECT_EQ(platform.wait_cursor_shown, 0);
    EXPECT_TRUE(testing::same_pixels(platform.window.last_shown(), frames[1]));
}

TEST_F(TrackingDriverTest, ThePanelSaysWhyNothingWasTrackedAndWhatATrackingPassCarried) {
    open_small_scene(SceneMotion::kTranslation, 6);
    press_enter();
    EXPECT_EQ(ws.panel.text(kStatusLine),
              "Nothing to track on this frame: draw boxes, or double-click a box to select its "
              "trajectory.");
    EXPECT_EQ(ws.panel.get(kStatusLine).text_lifetime_ms, 0);  // stays until the next pass
    EXPECT_EQ(ws.media.current_frame, 1);
    EXPECT_EQ(ws.panel.text(kFrameNumber), "1");
    EXPECT_TRUE(ws.document.sequence()[1].empty());
    EXPECT_TRUE(platform.messages.empty());

    add_new(object_box(1), "car", 4);
    add_new({200, 20, 40, 40}, "tree");
    press_enter();
    ASSERT_EQ(ws.document.sequence()[2].count(), 2);
    EXPECT_EQ(ws.panel.text(kStatusLine), "Tracked 2 boxes to frame 2");

    // With the carried boxes no longer new, only the one added now is tracked.
    current().clear_new_flags();
    add_new(object_box(2), "car", 5);
    press_enter();
    EXPECT_EQ(ws.panel.text(kStatusLine), "Tracked 1 box to frame 3");

    current().clear_new_flags();
    press_enter();
    EXPECT_EQ(ws.media.current_frame, 4);
    EXPECT_EQ(ws.panel.text(kStatusLine).rfind("Nothing to track on this frame: ", 0), 0u);
}

TEST_F(TrackingDriverTest, MoreThanOneHundredBoxesAreRefusedWithAMessage) {
    open_small_scene(SceneMotion::kTranslation, 3);
    choose_tracker(kAccurateTracker);
    for (int i = 0; i < 101; ++i)
        add_new({(i % 11) * 28 + 2, (i / 11) * 24 + 2, 20, 20}, "p", i);

    ws.panel.set_text(kStatusLine, "Tracked 1 box to frame 7");  // said by an earlier pass
    press_enter();
    ASSERT_EQ(platform.messages,
              std::vector<std::string>{"Number of boxes exceeds the tracking limit (100)!"});
    EXPECT_EQ(ws.panel.text(kStatusLine), "");
    EXPECT_EQ(ws.media.current_frame, 0);
    EXPECT_TRUE(ws.document.sequence()[1].empty());
    EXPECT_EQ(trackers_in_pool(ws), 0);
    EXPECT_FALSE(ws.busy.modal_open);

    current().erase(100);
    press_enter();
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(ws.media.current_frame, 1);
    ASSERT_EQ(ws.document.sequence()[1].count(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ws.document.sequence()[1].tracker_slot(i), i);
    EXPECT_EQ(trackers_in_pool(ws), 100);
}

// Refusing must not cost the user the later boxes of the selected trajectories.
TEST_F(TrackingDriverTest, RefusingMoreThanOneHundredSelectedTrajectoriesKeepsTheirLaterBoxes) {
    open_small_scene(SceneMotion::kTranslation, 3);
    // The same id and label on frames 0 and 1 make each pair one trajectory, so every selected box
    // has a later box that a pass would normally cut away.
    for (int f = 0; f < 2; ++f) {
        for (int i = 0; i < 101; ++i)
            testing::setup_frame(ws.document, f)
                .append_box(i, 0, -1, {(i % 11) * 28 + 2, (i / 11) * 24 + 2, 20, 20}, "p");
    }
    for (int i = 0; i < 101; ++i)
        ws.document.selection().toggle(ws.document.sequence(), 0, i);

    press_enter();

    EXPECT_EQ(platform.last_message(), "Number of boxes exceeds the tracking limit (100)!");
    EXPECT_EQ(ws.media.current_frame, 0);
    // The count has to be checked before the trajectories are cut back. In the other order these
    // 101 boxes would be gone although nothing was carried.
    EXPECT_EQ(ws.document.sequence()[1].count(), 101);
    EXPECT_EQ(ws.document.selection().size(), 101);
}

TEST_F(TrackingDriverTest, ASelectedTrajectoryIsCutBackBeforeItsBoxIsCarried) {
    open_small_scene(SceneMotion::kTranslation, 8);
    for (int f = 1; f <= 6; ++f)
        testing::setup_frame(ws.document, f).append_box(3, 0, -1, object_box(f), "car");
    testing::setup_frame(ws.document, 2).append_box(1, 0, -1, {10, 10, 30, 30}, "bus");
    // Clears the marks left by the setup, so a dirty frame at the end can be put down to the pass.
    for (int f = 0; f < 8; ++f)
        testing::setup_frame(ws.document, f).mark_clean();
    load_frame(ws, 1, true);
    add_new({240, 170, 40, 40}, "dog", 0);  // new, but not part of the selection
    ws.document.selection().toggle(ws.document.sequence(), 1, 0);
    // The trajectory reads as label, id, first frame and last frame: the car with id 3 runs from
    // frame 1 to 6.
    ASSERT_EQ(ws.document.selection()[0], (Trajectory{"car", 3, 1, 6}));

    press_enter();

    EXPECT_EQ(ws.media.current_frame, 2);
    // On frame 2 the car was added before the bus. The reversed order shows that the old car box
    // was removed and the carried one appended, not updated in place.
    ASSERT_EQ(labels_of(ws.document.sequence()[2]), (std::vector<std::string>{"bus", "car"}));
    const GtBox& carried = ws.document.sequence()[2].box(1);
    EXPECT_EQ(carried.id, 3);
    EXPECT_TRUE(carried.is_new);
    EXPECT_GT(intersectionOverUnion(float_rect(carried), scene.truth[2]), 0.6);
    // The cut reaches to the end of the trajectory. These frames must also be dirty, so that their
    // lost boxes count as a change to be saved.
    for (int f = 3; f <= 6; ++f) {
        EXPECT_TRUE(ws.document.sequence()[f].empty()) << f;
        EXPECT_TRUE(ws.document.sequence()[f].dirty()) << f;
    }
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_TRUE(ws.document.selection().empty());
    EXPECT_EQ(ws.document.sequence()[1].tracker_slot(0), 0);
    EXPECT_EQ(ws.document.sequence()[1].tracker_slot(1), -1);  // the dog kept no tracker
}

TEST_F(TrackingDriverTest, ContinuingPassesStartOnlyNewAndChangedBoxes) {
    open_small_scene(SceneMotion::kTranslation, 6);
    // Boxes on the still background: a tracker that goes on stays where it was started.
    add_new({10, 10, 40, 40}, "a", 0);
    add_new({250, 10, 40, 40}, "b", 1);
    add_new({10, 180, 40, 40}, "c", 2);
    press_enter();
    ASSERT_EQ(slots_of(ws.document.sequence()[1]), (std::vector<int>{0, 1, 2}));
    const std::vector<zent::Tracker*> before = {ws.trackers[0].get(), ws.trackers[1].get(),
                                                ws.trackers[2].get()};

    FrameGt& one = current();
    one.erase(0);                                              // frees slot 0
    ASSERT_EQ(one.set_rect(0, {200, 120, 40, 40}, false), 0);  // b moved by the user
    add_new({130, 10, 40, 40}, "d", 3);
    add_new({130, 180, 40, 40}, "e", 4);
    press_enter();

    EXPECT_EQ(ws.media.current_frame, 2);
    const FrameGt& two = ws.document.sequence()[2];
    ASSERT_EQ(labels_of(two), (std::vector<std::string>{"b", "c", "d", "e"}));
    EXPECT_EQ(slots_of(two), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(slots_of(ws.document.sequence()[1]), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_TRUE(ws.document.sequence()[1].modified(0));  // the mark stays on the changed box
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(ws.trackers[slot].get(), before[slot]) << slot;
    EXPECT_EQ(trackers_in_pool(ws), 4);
    // b's tracker restarted where the user put it.
    EXPECT_GT(intersectionOverUnion(float_rect(two.box(0)), {200, 120, 40, 40}), 0.8);
    EXPECT_GT(intersectionOverUnion(float_rect(two.box(2)), {130, 10, 40, 40}), 0.8);
    EXPECT_EQ(ws.trackers.last_tracked_frame, 2);
}

TEST_F(TrackingDriverTest, ChangingTheTrackerOrMovingAwayMakesTheNextPassFresh) {
    open_small_scene(SceneMotion::kTranslation, 6);
    add_new({10, 10, 40, 40}, "a", 0);
    add_new(object_box(0), "car", 1);
    press_enter();
    add_new({250, 180, 40, 40}, "b", 2);
    press_enter();
    ASSERT_EQ(slots_of(current()), (std::vector<int>{0, 1, 2}));

    choose_tracker(kAccurateTracker);
    EXPECT_EQ(trackers_in_pool(ws), 0);
    EXPECT_EQ(ws.trackers.last_tracked_frame, -1);
    ASSERT_EQ(current().set_rect(2, {240, 170, 40, 40}, false), 2);
    press_enter();

    EXPECT_EQ(ws.media.current_frame, 3);
    EXPECT_EQ(slots_of(current()), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(ws.document.sequence()[2].modified(2));  // a fresh pass clears the mark
    EXPECT_EQ(trackers_in_pool(ws), 3);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_NE(dynamic_cast<LKTracker*>(ws.trackers[slot].get()), nullptr) << slot;

    // Back on an earlier frame the pass is fresh too: the one chosen box takes slot 0.
    load_frame(ws, 1, true);
    ASSERT_EQ(labels_of(current()), (std::vector<std::string>{"a", "car", "b"}));
    ASSERT_EQ(slots_of(current()), (std::vector<int>{0, 1, 2}));
    ws.document.selection().toggle(ws.document.sequence(), 1, 2);
    press_enter();
    EXPECT_EQ(slots_of(ws.document.sequence()[1]), (std::vector<int>{0, 1, 0}));
    ASSERT_EQ(labels_of(current()), (std::vector<std::string>{"a", "car", "b"}));
    EXPECT_EQ(slots_of(current()), (std::vector<int>{0, 1, 0}));
}

// The combo is changed on the user-interface thread while the view worker may be tracking
// with the pool: the trackers it uses must outlive the pass.
TEST_F(TrackingDriverTest, ATrackerChangeDuringAPassTakesEffectAtTheNextPass) {
    open_small_scene(SceneMotion::kTranslation, 4);
    add_new(object_box(0), "car", 0);
    press_enter();
    const zent::Tracker* in_use = ws.trackers[0].get();
    ASSERT_NE(dynamic_cast<const SSKCF_vot16*>(in_use), nullptr);

    std::promise<void> held;
    std::promise<void> release;
    std::thread pass([&] {
        std::lock_guard lock(ws.worker.view_lock());
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    choose_tracker(kAccurateTracker);
    EXPECT_EQ(ws.options.tracker_type, kAccurateTracker);
    EXPECT_EQ(ws.trackers[0].get(), in_use);
    release.set_value();
    pass.join();

    press_enter();
    EXPECT_EQ(ws.media.current_frame, 2);
    EXPECT_NE(dynamic_cast<LKTracker*>(ws.trackers[0].get()), nullptr);
    EXPECT_EQ(trackers_in_pool(ws), 1);
    EXPECT_EQ(ws.trackers.last_tracked_frame, 2);
    ASSERT_EQ(ws.document.sequence()[2].count(), 1);
    EXPECT_GT(intersectionOverUnion(float_rect(ws.document.sequence()[2].box(0)), scene.truth[2]),
              0.6);
}

TEST_F(TrackingDriverTest, FixedScaleKeepsTheSizeAndFixedAspectRatioTheShape) {
    // The object changes size in this scene, so a constant box size comes from the option and not
    // from the object.
    open_small_scene(SceneMotion::kScale, 10);
    ws.panel.set_checked(kFixedScale, true);
    run_panel_command(ws, kFixedScale);
    const BoxRect start = object_box(0);
    add_new(start, "car", 0);
    for (int i = 0; i < 8; ++i)
        press_enter();
    ASSERT_EQ(ws.media.current_frame, 8);
    for (int f = 1; f <= 8; ++f) {
        ASSERT_EQ(ws.document.sequence()[f].count(), 1) << f;
        const GtBox& box = ws.document.sequence()[f].box(0);
        EXPECT_EQ(box.w, start.w) << f;
        EXPECT_EQ(box.h, start.h) << f;
    }

    ws.panel.set_checked(kFixedScale, false);
    run_panel_command(ws, kFixedScale);
    ws.panel.set_checked(kFixedAspectRatio, true);
    run_panel_command(ws, kFixedAspectRatio);
    load_frame(ws, 0, true);
    current().clear_boxes();
    // 60 / 30 gives an aspect of exactly 2, which is easy to tell from the object's own.
    add_new({start.x, start.y, 60, 30}, "car", 0);  // aspect 2, not the object's
    for (int i = 0; i < 8; ++i)
        press_enter();
    for (int f = 1; f <= 8; ++f) {
        // The first round left boxes on these frames too, so the carried box is looked up as the
        // last one. The tolerance of 1.5 is the rounding error of w, 0.5, plus twice that of h, 2
        // * 0.5.
        const GtBox& box = ws.document.sequence()[f].box(ws.document.sequence()[f].count() - 1);
        // Both sides are rounded, so w / h is 2 within a pixel.
        EXPECT_NEAR(box.w, 2.0 * box.h, 1.5) << f;
        // The aspect is held beside the box and passed on unchanged. Worked out again from rounded
        // sides it would drift: 61 by 30 would already give 2.03.
        EXPECT_DOUBLE_EQ(ws.document.sequence()[f].aspect(ws.document.sequence()[f].count() - 1),
                         2.0)
            << f;
    }
}

TEST_F(TrackingDriverTest, BoxesWithoutAWorkingTrackerAreCarriedUnchanged) {
    open_small_scene(SceneMotion::kTranslation, 6);
    choose_tracker(kAccurateTracker);
    GtBox small;  // too small for this tracker to start on
    small.x = 200;
    small.y = 40;
    small.w = 8;
    small.h = 8;
    small.label = "bird";
    small.id = 5;
    small.classid = 2;
    small.truncated = 1;
    small.pose = "Left";
    small.subcategory = "sparrow";
    small.is_new = true;
    current().append_copy(small, 0.0, false, -1);
    add_new(object_box(0), "car", 0);

    press_enter();
    press_enter();

    ASSERT_EQ(ws.media.current_frame, 2);
    for (int f = 1; f <= 2; ++f) {
        const FrameGt& frame = ws.document.sequence()[f];
        ASSERT_EQ(labels_of(frame), (std::vector<std::string>{"bird", "car"})) << f;
        EXPECT_EQ(frame.box(0).pose, "Left");
        EXPECT_EQ(frame.box(0).subcategory, "sparrow");
        EXPECT_EQ(frame.box(0).classid, 2);
        EXPECT_EQ(frame.box(0).truncated, 1);
        EXPECT_EQ(rect_of(frame.box(0)), rect_of(small));
        EXPECT_TRUE(frame.box(0).is_new);
        EXPECT_EQ(frame.tracker_slot(0), 0);
        EXPECT_GT(intersectionOverUnion(float_rect(frame.box(1)), scene.truth[f]), 0.6) << f;
    }

    // A tracker type the program does not know creates nothing: every box is carried as is.
    ws.options.tracker_type = 7;
    ws.trackers.clear(ws.worker.view_lock());
    const BoxRect car = rect_of(current().box(1));
    press_enter();
    EXPECT_EQ(ws.media.current_frame, 3);
    EXPECT_EQ(trackers_in_pool(ws), 0);
    ASSERT_EQ(labels_of(current()), (std::vector<std::string>{"bird", "car"}));
    EXPECT_EQ(rect_of(current().box(1)), car);
    EXPECT_EQ(ws.trackers.last_tracked_frame, 3);
}

TEST_F(TrackingDriverTest, AnImageOfAnotherSizeStopsTheBoxes) {
    const std::string folder = dir.file("images");
    make_image("images/a.png", {160, 120}, 40);
    make_image("images/b.png", {160, 120}, 80);
    make_image("images/c.png", {120, 100}, 120);
    open_folder_at(folder);
    ASSERT_TRUE(ws.media.open);
    ws.worker.stop_worker();
    add_new({40, 30, 40, 40}, "car", 0);
    press_enter();
    ASSERT_EQ(ws.media.current_frame, 1);
    ASSERT_EQ(ws.document.sequence()[1].count(), 1);
    const int cursor_before = platform.wait_cursor_shown;

    press_enter();

    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"Tracking not applied (image size changed)!"});
    EXPECT_EQ(ws.media.current_frame, 2);
    EXPECT_EQ(ws.panel.slider_position(kFrameSlider), 2);
    EXPECT_TRUE(ws.document.sequence()[2].empty());
    EXPECT_EQ(ws.trackers.last_tracked_frame, 1);
    EXPECT_EQ(platform.wait_cursor_shown, cursor_before);
    EXPECT_EQ(platform.window.last_shown().size(), cv::Size(120, 100));
    EXPECT_FALSE(ws.busy.tracking_busy);
}

// Six boxes carried over eight frames, with the user's steps that make two boxes share a
// tracker: back on frame 2 a new box takes slot 0 from the car, and on frame 3 both the car's
// and the new box's trajectories are selected.
void run_session(Workspace& ws, TrackingExecution execution) {
    const auto pass = [&] { next_and_predict(ws, ws.trackers, execution); };
    FrameGt& first = testing::setup_frame(ws.document, 0);
    first.append_new(0, 0, -1, {120, 90, 60, 48}, "car");
    for (int i = 0; i < 5; ++i)
        first.append_new(i + 1, 0, -1, {10 + 60 * i, 10 + 40 * (i % 2), 40, 40}, "tree");
    for (int i = 0; i < 3; ++i)
        pass();
    load_frame(ws, 2, true);
    testing::setup_frame(ws.document, 2).append_new(9, 0, -1, {150, 150, 40, 40}, "dog");
    pass();
    const int dog = ws.document.sequence()[3].count() - 1;
    ws.document.selection().toggle(ws.document.sequence(), 3, 0);
    ws.document.selection().toggle(ws.document.sequence(), 3, dog);
    for (int i = 0; i < 5; ++i)
        pass();
}

class TrackingExecutionTest : public TrackingDriverTest,
                              public ::testing::WithParamInterface<int> {};

// Runs the same session in two workspaces, one per execution mode, and demands identical results.
// Rectangles are compared exactly, not by overlap, so any dependence on thread timing would show.
TEST_P(TrackingExecutionTest, ParallelAndSequentialPassesGiveTheSameBoxes) {
    open_small_scene(SceneMotion::kTranslation, 12);
    testing::ScriptedPlatform other_platform;
    Workspace other(other_platform);
    // The second workspace opens the same file through its scripted file dialog, so both sessions
    // see the same decoded pixels.
    other_platform.open_file_answers.push_back(dir.file("scene.avi"));
    open_video(other);
    ASSERT_TRUE(other.media.open);
    other.worker.stop_worker();
    ws.options.tracker_type = other.options.tracker_type = GetParam();

    run_session(ws, TrackingExecution::kOneCore);
    run_session(other, TrackingExecution::kParallel);

    ASSERT_EQ(ws.media.current_frame, 8);
    ASSERT_EQ(other.media.current_frame, 8);
    // The session really made the car and the dog share slot 0 on frame 3.
    const std::vector<int> shared = slots_of(ws.document.sequence()[3]);
    // Seven boxes are the car, five trees and the dog. This guards the test itself: without the
    // shared slot the comparison would miss its hardest case.
    ASSERT_EQ(shared.size(), 7u);
    EXPECT_EQ(shared.front(), 0);
    EXPECT_EQ(shared.back(), 0);
    for (int f = 0; f < ws.document.sequence().size(); ++f) {
        const FrameGt& a = ws.document.sequence()[f];
        const FrameGt& b = other.document.sequence()[f];
        ASSERT_EQ(a.count(), b.count()) << f;
        for (int i = 0; i < a.count(); ++i) {
            EXPECT_EQ(rect_of(a.box(i)), rect_of(b.box(i))) << f << "/" << i;
            EXPECT_EQ(a.box(i).label, b.box(i).label) << f << "/" << i;
            EXPECT_EQ(a.box(i).id, b.box(i).id) << f << "/" << i;
            EXPECT_EQ(a.tracker_slot(i), b.tracker_slot(i)) << f << "/" << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Trackers, TrackingExecutionTest,
                         ::testing::Values(kRobustTracker, kAccurateTracker), tracker_name);

// Polls for up to about 30 seconds, 3000 waits of 10 ms. The condition is asked once more at the
// end, so it must stay true once it has become true.
template <typename Condition>
bool eventually(Condition done) {
    for (int i = 0; i < 3000 && !done(); ++i)
        std::this_thread::sleep_for(10ms);
    return done();
}

// A person tracks an object through a generated video with the running view worker: one box
// dragged in the image window on frame 0 and labelled by AutoID, then Enter pressed twenty
// times, each time once the frame has appeared.
class TrackingSessionTest : public TrackingDriverTest, public ::testing::WithParamInterface<int> {
  protected:
    // `read` under the view lock, which the worker holds while it edits boxes.
    template <typename Read>
    auto under_view_lock(Read read) {
        // The plain auto return type gives back a copy, so no reference into the workspace
        // outlives the lock.
        std::lock_guard lock(ws.worker.view_lock());
        return read();
    }
};

TEST_P(TrackingSessionTest, EnterCarriesALabelledBoxAlongTheObject) {
    constexpr int kPresses = 20;
    open_small_scene(SceneMotion::kTranslation, 24);
    ws.worker.start_worker();
    choose_tracker(GetParam());
    ASSERT_EQ(ws.options.label_mode, kBoxLabelAutoId);
    ws.panel.set_text(kLabelCombo, "car");
    run_panel_command(ws, kLabelCombo);
    under_view_lock([&] { return ws.document.next_auto_id("car"); });  // an earlier car took ID 0

    // The drag covers the object's pixels from its first to its last row and column.
    const BoxRect object = object_box(0);
    platform.window.send_pointer(pointer::kLeftDown, object.x, object.y);
    platform.window.send_pointer(pointer::kMove, object.x + object.w / 2, object.y + object.h / 2);
    platform.window.send_pointer(pointer::kLeftUp, object.x + object.w - 1,
                                 object.y + object.h - 1);
    ASSERT_TRUE(
        eventually([&] { return under_view_lock([&] { return current().count() == 1; }); }));
    ASSERT_EQ(under_view_lock([&] { return rect_of(current().box(0)); }), object);

    for (int press = 1; press <= kPresses; ++press) {
        run_panel_command(ws, kNextAndPredict);
        ASSERT_TRUE(eventually([&] {
            return under_view_lock([&] { return ws.media.current_frame == press; });
        })) << press;
    }
    ws.worker.stop_worker();

    const auto expected_tracker = [&](const zent::Tracker* tracker) {
        return GetParam() == kRobustTracker ? dynamic_cast<const SSKCF_vot16*>(tracker) != nullptr
                                            : dynamic_cast<const LKTracker*>(tracker) != nullptr;
    };
    EXPECT_TRUE(expected_tracker(ws.trackers[0].get()));
    EXPECT_EQ(trackers_in_pool(ws), 1);
    EXPECT_FALSE(ws.busy.tracking_busy);
    EXPECT_EQ(ws.panel.text(kFrameNumber), std::to_string(kPresses));
    EXPECT_EQ(platform.window.title(), "scene.avi (00000020*)");
    EXPECT_EQ(labels_of(ws.document.sequence()[0]), std::vector<std::string>{"car"});
    EXPECT_EQ(ws.document.sequence()[0].box(0).id, 1);
    for (int f = 1; f <= kPresses; ++f) {
        const FrameGt& frame = ws.document.sequence()[f];
        ASSERT_EQ(frame.count(), 1) << f;
        EXPECT_EQ(frame.box(0).label, "car") << f;
        EXPECT_EQ(frame.box(0).id, 1) << f;
        EXPECT_GT(intersectionOverUnion(float_rect(frame.box(0)), scene.truth[f]), 0.6) << f;
    }
    EXPECT_TRUE(platform.messages.empty());
    // The trackers read the frames the cache keeps for the view and leave them as decoded.
    EXPECT_GE(ws.media.frame_cache.size(), std::size_t{kPresses});
    for (int key : ws.media.frame_cache.keys_by_recency())
        EXPECT_TRUE(testing::same_pixels(ws.media.frame_cache.peek(key), frames[key])) << key;
}

INSTANTIATE_TEST_SUITE_P(Trackers, TrackingSessionTest,
                         ::testing::Values(kRobustTracker, kAccurateTracker), tracker_name);

}  // namespace
}  // namespace velmora
