#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "support/synthetic_sequence.h"
#include "tracking/lk/lk_tracker.h"
#include "tracking/tracker_call.h"

namespace {

namespace vt = velmora::testing;
using velmora::LKTracker;
using velmora::LKTrackerParams;
using velmora::TrackerCall;
using velmora::TrackerCallKind;
using velmora::TrackingExecution;

const std::vector<cv::Rect2f> kBoxes = {{130, 96, 60, 48}, {20, 20, 50, 40}, {230, 150, 60, 60}};

std::unique_ptr<LKTracker> makeTracker(bool equalize) {
    auto tracker = std::make_unique<LKTracker>();
    LKTrackerParams params;
    params.equalize_hist = equalize;
    tracker->setParams(&params);
    return tracker;
}

// Starts `tracker` and a fresh tracker on the scene's first frame and expects both to report
// the same boxes on the following frames.
void expectTracksLikeAFreshTracker(LKTracker& tracker, const vt::SyntheticSequence& scene) {
    LKTracker fresh;
    ASSERT_TRUE(tracker.initialize(scene.frames[0], kBoxes[0]));
    ASSERT_TRUE(fresh.initialize(scene.frames[0], kBoxes[0]));
    for (std::size_t f = 1; f < scene.frames.size(); ++f) {
        cv::Rect2f a, b;
        EXPECT_EQ(tracker.track(a, scene.frames[f]), fresh.track(b, scene.frames[f]));
        EXPECT_EQ(a, b) << f;
    }
}

// Trackers driven through the pass calls, which prepare each frame once for all trackers
// with the same settings, end on the boxes of trackers that prepare every frame themselves.
TEST(SharedLkFramesTest, TrackersOfAPassFollowTheSameBoxesAsAloneOnes) {
    const vt::SyntheticSequence scene =
        vt::makeSequence(vt::smallScene(vt::SceneMotion::kTranslation, 8));
    // The middle tracker equalises its gray image, so it must not take the others' frame.
    const bool equalize[] = {false, true, false};
    for (const TrackingExecution execution :
         {TrackingExecution::kSequential, TrackingExecution::kParallel}) {
        std::vector<std::unique_ptr<LKTracker>> pass;
        std::vector<std::unique_ptr<LKTracker>> alone;
        std::vector<TrackerCall> calls;
        for (std::size_t i = 0; i < kBoxes.size(); ++i) {
            pass.push_back(makeTracker(equalize[i]));
            alone.push_back(makeTracker(equalize[i]));
            calls.push_back({pass[i].get(), kBoxes[i]});
            ASSERT_TRUE(alone[i]->initialize(scene.frames[0], kBoxes[i]));
        }
        velmora::run_tracker_calls(calls, TrackerCallKind::kInitialize, scene.frames[0], execution);
        for (std::size_t f = 1; f < scene.frames.size(); ++f) {
            velmora::run_tracker_calls(calls, TrackerCallKind::kTrack, scene.frames[f], execution);
            for (std::size_t i = 0; i < kBoxes.size(); ++i) {
                cv::Rect2f expected;
                const bool found = alone[i]->track(expected, scene.frames[f]);
                EXPECT_EQ(calls[i].succeeded, found) << f << "/" << i;
                EXPECT_EQ(calls[i].box, expected) << f << "/" << i;
            }
        }
    }
}

// A tracker that was never started skips its call, so the frame prepared for it stays unused;
// it must not be taken by the tracker's next start on another image.
TEST(SharedLkFramesTest, AFrameNoCallTookIsWithdrawnAfterThePass) {
    const vt::SyntheticSequence scene =
        vt::makeSequence(vt::smallScene(vt::SceneMotion::kTranslation, 3));
    const cv::Mat other = 255 - scene.frames[0];
    LKTracker skipped;
    std::vector<TrackerCall> calls = {{&skipped, {}}};
    velmora::run_tracker_calls(calls, TrackerCallKind::kTrack, other, TrackingExecution::kParallel);
    EXPECT_FALSE(calls[0].succeeded);
    expectTracksLikeAFreshTracker(skipped, scene);
}

// A frame prepared with other settings or from an image of another size would mislead the
// tracker; it prepares the image itself instead.
TEST(SharedLkFramesTest, ATrackerRefusesAFrameItCannotUse) {
    const vt::SyntheticSequence scene =
        vt::makeSequence(vt::smallScene(vt::SceneMotion::kTranslation, 3));
    LKTrackerParams equalizing;
    equalizing.equalize_hist = true;
    cv::Mat larger;
    cv::copyMakeBorder(scene.frames[0], larger, 0, 8, 0, 8, cv::BORDER_REFLECT);
    const velmora::LkFramePtr unusable[] = {velmora::makeLkFrame(scene.frames[0], equalizing),
                                            velmora::makeLkFrame(larger, LKTrackerParams())};
    for (const velmora::LkFramePtr& frame : unusable) {
        LKTracker given;
        given.usePreparedFrame(frame);
        expectTracksLikeAFreshTracker(given, scene);
    }
}

}  // namespace
