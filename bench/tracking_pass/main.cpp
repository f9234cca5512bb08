// Next & Predict as the user feels it: 20 boxes on a generated 1920x1080 video carried by 30
// tracking passes in a row (frame loading, trackers, drawing), with each tracker type. Three
// workspaces carry the same boxes: one calls the trackers of a pass one after the other on one
// core, one calls them one after the other but lets OpenCV spread each call's own loops over
// the cores, one runs different trackers on all cores at once. They take turns pass by pass so
// that all see the same machine load.
//
// RESULT pass_ms_sskcf     median time of one pass with "Tracker1 (robust)", trackers in parallel
// RESULT pass_ms_lk        the same with "Tracker2 (accurate)"
// RESULT parallel_speedup  one-core sequential pass time / parallel pass time, both trackers
// RESULT parallel_speedup_sskcf, parallel_speedup_lk   the same per tracker type
// RESULT threaded_sequential_speedup[_sskcf|_lk]   sequential pass time with OpenCV's own
//                          threads / parallel pass time: what running trackers side by side adds
//                          to the cores OpenCV already uses inside one tracker

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core/utility.hpp>

#include "annotation/document_edit.h"
#include "app/exit_sequence.h"
#include "app/media_open.h"
#include "app/workspace.h"
#include "support/headless_platform.h"
#include "support/synthetic_sequence.h"
#include "support/temp_dir.h"
#include "support/timing.h"
#include "support/video_fixture.h"
#include "tracking/tracker_factory.h"
#include "tracking/tracking_driver.h"

namespace {

using velmora::TrackingExecution;
using velmora::bench::Clock;
using velmora::bench::median;
using velmora::bench::ms_since;

constexpr int kPasses = 30;
constexpr int kBoxes = 20;
constexpr int kRounds = 3;
const cv::Size kFrameSize(1920, 1080);
const cv::Size kBoxSize(120, 96);

// The moving object's box and, on a grid over the rest of the frame, boxes on the textured
// background.
std::vector<velmora::BoxRect> boxes_on_first_frame(const cv::Rect2f& object) {
    std::vector<velmora::BoxRect> boxes = {
        {cvRound(object.x), cvRound(object.y), cvRound(object.width), cvRound(object.height)}};
    for (int row = 0; row < 4 && static_cast<int>(boxes.size()) < kBoxes; ++row) {
        for (int col = 0; col < 5 && static_cast<int>(boxes.size()) < kBoxes; ++col) {
            const cv::Rect cell(80 + col * 360, 60 + row * 250, kBoxSize.width, kBoxSize.height);
            if ((cv::Rect2f(cell) & object).area() > 0) continue;
            boxes.push_back({cell.x, cell.y, cell.width, cell.height});
        }
    }
    return boxes;
}

// A workspace with the video open and the boxes placed on frame 0, ready for passes.
class Session {
  public:
    Session(const std::string& video, int tracker_type, const std::vector<velmora::BoxRect>& boxes,
            TrackingExecution execution)
        : execution_(execution) {
        platform_.media_path = video;
        velmora::open_video(ws_);
        ws_.worker.stop_worker();
        ws_.options.tracker_type = tracker_type;
        velmora::DocumentReload reload(ws_.document);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            reload.sequence()[0].append_new(static_cast<int>(i), 0, -1, boxes[i], "object");
    }
    // Ends as the program does when the user exits and drops the passes: the journal of the
    // video goes with it, and the next session finds no work left behind to restore. (The
    // sessions of one round share the video; the first of them keeps its journal.)
    ~Session() { velmora::run_exit_sequence(ws_, velmora::ExitTrigger::ExitButton); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One pass; milliseconds.
    double pass() {
        const Clock::time_point start = Clock::now();
        velmora::next_and_predict(ws_, ws_.trackers, execution_);
        return ms_since(start);
    }

    bool carried_every_box(int boxes) const {
        return ws_.media.current_frame == kPasses &&
               ws_.document.sequence()[kPasses].count() == boxes;
    }

  private:
    velmora::bench::HeadlessPlatform platform_;
    velmora::Workspace ws_{platform_};
    TrackingExecution execution_;
};

constexpr TrackingExecution kExecutions[] = {
    TrackingExecution::kOneCore, TrackingExecution::kSequential, TrackingExecution::kParallel};
constexpr int kExecutionCount = 3;

struct TrackerFigures {
    const char* name;
    int type;
    std::vector<double> times[kExecutionCount];  // pass times, in the order of kExecutions
};

}  // namespace

int main() {
    velmora::testing::SceneSpec setup;
    setup.motion = velmora::testing::SceneMotion::kTranslation;
    setup.frameCount = kPasses + 1;
    setup.frameSize = kFrameSize;
    setup.objectSize = {200, 160};
    const velmora::testing::SyntheticSequence scene = velmora::testing::makeSequence(setup);
    const velmora::testing::TempDir dir;
    const std::string video = dir.file("tracking_pass.avi");
    if (!velmora::testing::write_video(video, "MJPG", scene.frames)) {
        std::fprintf(stderr, "cannot write %s\n", video.c_str());
        return 1;
    }
    const std::vector<velmora::BoxRect> boxes = boxes_on_first_frame(scene.truth[0]);
    std::printf("%zu boxes, %d passes, %d rounds, OpenCV threads %d\n", boxes.size(), kPasses,
                kRounds, cv::getNumThreads());

    TrackerFigures figures[] = {{"sskcf", velmora::kRobustTracker, {}},
                                {"lk", velmora::kAccurateTracker, {}}};
    for (int round = 0; round < kRounds; ++round) {
        for (TrackerFigures& tracker : figures) {
            std::vector<std::unique_ptr<Session>> sessions;
            for (const TrackingExecution execution : kExecutions)
                sessions.push_back(
                    std::make_unique<Session>(video, tracker.type, boxes, execution));
            // The executions take turns pass by pass, each going first every third time.
            for (int pass = 0; pass < kPasses; ++pass) {
                for (int turn = 0; turn < kExecutionCount; ++turn) {
                    const int e = (pass + turn) % kExecutionCount;
                    tracker.times[e].push_back(sessions[e]->pass());
                }
            }
            for (const std::unique_ptr<Session>& session : sessions) {
                if (!session->carried_every_box(static_cast<int>(boxes.size()))) {
                    std::fprintf(stderr, "passes did not carry every box to frame %d\n", kPasses);
                    return 1;
                }
            }
        }
    }

    double totals[kExecutionCount] = {};
    for (const TrackerFigures& tracker : figures) {
        double medians[kExecutionCount];
        for (int e = 0; e < kExecutionCount; ++e) {
            medians[e] = median(tracker.times[e]);
            totals[e] += medians[e];
        }
        const auto [one_core, sequential, parallel] = medians;
        std::printf("%s: one-core pass %.1f ms, sequential pass %.1f ms, parallel pass %.1f ms\n",
                    tracker.name, one_core, sequential, parallel);
        std::printf("RESULT pass_ms_%s=%.1f\n", tracker.name, parallel);
        std::printf("RESULT parallel_speedup_%s=%.2f\n", tracker.name, one_core / parallel);
        std::printf("RESULT threaded_sequential_speedup_%s=%.2f\n", tracker.name,
                    sequential / parallel);
    }
    std::printf("RESULT parallel_speedup=%.2f\n", totals[0] / totals[2]);
    std::printf("RESULT threaded_sequential_speedup=%.2f\n", totals[1] / totals[2]);
    return 0;
}
