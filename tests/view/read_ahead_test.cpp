#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "media/media_frames.h"
#include "support/video_fixture.h"
#include "support/workspace_fixture.h"
#include "view/frame_navigation.h"
#include "view/read_ahead.h"
#include "view/worker_pause.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// Reading ahead on a video opened with the view worker stopped: the test runs the rounds.
class ReadAheadTest : public testing::WorkspaceFixture {
  protected:
    void open_stopped(int count) {
        open_video_at(make_video("clip.avi", count));
        ASSERT_TRUE(ws.media.open);
        ws.worker.stop_worker();
    }

    // Runs rounds as an idle worker would until one finds nothing to do; the frames decoded.
    std::vector<int> idle_rounds(std::chrono::milliseconds idle = 1s) {
        std::vector<int> decoded;
        for (int round = 0; round < 100; ++round) {
            const std::vector<int> before = ws.media.frame_cache.keys_by_recency();
            if (!read_ahead.round(ws, idle)) break;
            const std::vector<int> after = ws.media.frame_cache.keys_by_recency();
            EXPECT_LE(after.size(), before.size() + 1) << "one frame a round";
            if (after != before) decoded.push_back(after.front());
        }
        return decoded;
    }

    void expect_kept_as_decoded() {
        for (int key : ws.media.frame_cache.keys_by_recency())
            EXPECT_TRUE(testing::same_pixels(ws.media.frame_cache.peek(key), frames[key])) << key;
    }

    ReadAhead read_ahead;
};

std::vector<int> frames_from(int first, int last) {
    std::vector<int> numbers;
    for (int frame = first; frame <= last; ++frame)
        numbers.push_back(frame);
    return numbers;
}

TEST_F(ReadAheadTest, ReadsTheNextFramesOneARound) {
    open_stopped(40);
    EXPECT_FALSE(read_ahead.round(ws, ReadAhead::kReadAfterIdle - 1ms));  // not idle long enough
    EXPECT_EQ(ws.media.frame_cache.size(), 1u);

    EXPECT_EQ(idle_rounds(), frames_from(1, 8));
    load_frame(ws, 5, true);
    EXPECT_EQ(idle_rounds(), frames_from(9, 13));
    expect_kept_as_decoded();
    for (int frame = 6; frame <= 13; ++frame)
        EXPECT_TRUE(frame_cached(ws.media, frame)) << frame;
}

// After a step back the frames before the current one are read, a run at a time from its seek
// point on; the seek waits until the worker has been idle a while.
TEST_F(ReadAheadTest, AfterABackStepReadsTheFramesBeforeTheCurrentOne) {
    open_stopped(60);
    load_frame(ws, 50, true);                                           // a jump: brings 35 to 50
    load_frame(ws, 49, true);                                           // a step back
    EXPECT_TRUE(idle_rounds(ReadAhead::kSeekAfterIdle - 1ms).empty());  // a seek has to wait
    EXPECT_EQ(idle_rounds(), frames_from(19, 34));
    load_frame(ws, 40, true);
    EXPECT_TRUE(idle_rounds().empty());  // 24 to 39 are kept
    load_frame(ws, 30, true);
    EXPECT_EQ(idle_rounds(), frames_from(3, 18));
    expect_kept_as_decoded();

    // A step forward turns it round again.
    load_frame(ws, 31, true);
    EXPECT_EQ(idle_rounds(), std::vector<int>{});  // 32 to 39 are kept
    load_frame(ws, 45, true);
    EXPECT_EQ(idle_rounds(), frames_from(51, 53));
}

struct Blocker {
    const char* name;
    void (*set)(ViewSession& ws, bool blocking);
};

class ReadAheadBlockerTest : public ReadAheadTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(ReadAheadBlockerTest, NothingIsReadWhile) {
    open_stopped(20);
    GetParam().set(ws, true);
    const std::vector<int> kept = ws.media.frame_cache.keys_by_recency();
    EXPECT_FALSE(read_ahead.round(ws, 1s));
    EXPECT_EQ(ws.media.frame_cache.keys_by_recency(), kept);
    GetParam().set(ws, false);
    EXPECT_TRUE(read_ahead.round(ws, 1s));
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, ReadAheadBlockerTest,
    ::testing::Values(
        Blocker{"TrackingPass", [](ViewSession& ws, bool on) { ws.busy.tracking_busy = on; }},
        Blocker{"Export", [](ViewSession& ws, bool on) { ws.busy.busy_export = on; }},
        Blocker{"GroundTruthCommand", [](ViewSession& ws, bool on) { ws.busy.busy_gt = on; }},
        Blocker{"LabelDialog", [](ViewSession& ws, bool on) { ws.busy.label_dialog_open = on; }},
        Blocker{"MessageBox", [](ViewSession& ws, bool on) { ws.busy.modal_open = on; }},
        Blocker{"ImageWindowClosed", [](ViewSession& ws, bool on) { ws.media.window_found = !on; }},
        Blocker{"NoFrameMemory",
                [](ViewSession& ws, bool on) { set_frame_memory(ws.media, on ? 0 : 512); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadAheadTest, AnImageFolderIsReadAheadToo) {
    for (int i = 1; i <= 12; ++i)
        make_image("shots/" + std::to_string(i) + ".png", {32, 24}, 10 * i);
    open_folder_at(dir.file("shots"));
    ASSERT_TRUE(ws.media.open);
    ws.worker.stop_worker();
    EXPECT_EQ(idle_rounds(), frames_from(1, 8));
    load_frame(ws, 11, true);
    load_frame(ws, 10, true);
    EXPECT_EQ(idle_rounds(), std::vector<int>{9});  // 8 to 1 and 0 are kept
    EXPECT_EQ(ws.media.current_image.at<cv::Vec3b>(0, 0)[0], 110);
}

// A frame that cannot be read ends reading ahead until the user moves on.
TEST_F(ReadAheadTest, AnUnreadableFrameStopsItUntilTheCurrentFrameChanges) {
    const std::string path = make_video("clip.avi", 12, "MJPG", {320, 240});
    open_video_at(path);
    ws.worker.stop_worker();
    testing::cut_avi_in_frame(path, 4, 0);
    EXPECT_EQ(idle_rounds(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(read_ahead.round(ws, 1s));
    load_frame(ws, 1, true);
    EXPECT_TRUE(read_ahead.round(ws, 1s));  // it tries again, and fails again
    EXPECT_FALSE(read_ahead.round(ws, 1s));
}

// The worker serves a slider move before it reads on, and reads on from the frame asked for.
TEST_F(ReadAheadTest, ASliderMoveIsServedBeforeTheNextFrameIsReadAhead) {
    open_stopped(40);
    std::vector<int> shown;
    platform.window.on_show = [&](const cv::Mat&) { shown.push_back(ws.media.current_frame); };
    std::this_thread::sleep_for(ReadAhead::kReadAfterIdle + 5ms);
    ASSERT_TRUE(ws.worker.work_once());
    EXPECT_TRUE(frame_cached(ws.media, 1));

    slider_moved(ws, 30);
    ASSERT_TRUE(ws.worker.work_once());
    EXPECT_EQ(shown, std::vector<int>{30});
    EXPECT_FALSE(frame_cached(ws.media, 2));
    EXPECT_FALSE(ws.worker.work_once());  // just served: not idle yet

    std::this_thread::sleep_for(ReadAhead::kReadAfterIdle + 5ms);
    ASSERT_TRUE(ws.worker.work_once());
    EXPECT_TRUE(frame_cached(ws.media, 31));
    EXPECT_EQ(shown, std::vector<int>{30});  // reading ahead shows nothing
}

// Waits (up to a generous bound) until `done` holds, looking with the worker paused.
template <typename Condition>
bool eventually_paused(ViewWorker& worker, Condition done) {
    for (int i = 0; i < 100; ++i) {
        {
            const WorkerPause pause(worker);
            if (done()) return true;
        }
        std::this_thread::sleep_for(50ms);  // a few of the worker's rounds
    }
    return false;
}

TEST_F(ReadAheadTest, TheRunningWorkerReadsAheadWhenIdleAndNeverWhilePaused) {
    open_video_at(make_video("clip.avi", 40));
    ASSERT_TRUE(ws.worker.running());
    const auto kept = [&](int first, int last) {
        for (int frame = first; frame <= last; ++frame) {
            if (!frame_cached(ws.media, frame)) return false;
        }
        return true;
    };
    EXPECT_TRUE(eventually_paused(ws.worker, [&] { return kept(1, 8); }));

    ws.worker.post_display(20);
    EXPECT_TRUE(eventually_paused(ws.worker, [&] { return kept(21, 28); }));
    EXPECT_EQ(ws.media.current_frame, 20);

    const WorkerPause pause(ws.worker);
    load_frame(ws, 30, true);
    const std::size_t before = ws.media.frame_cache.size();
    std::this_thread::sleep_for(ReadAhead::kSeekAfterIdle);
    EXPECT_EQ(ws.media.frame_cache.size(), before);
    expect_kept_as_decoded();
}

}  // namespace
}  // namespace velmora
