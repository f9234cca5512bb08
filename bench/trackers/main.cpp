// Tracker accuracy and speed on generated sequences with exact ground truth, and speed on a
// real video when one is given (first argument or VELMORA_BENCH_VIDEO). Every tracker runs on
// the same frames, decoded or generated before any timing.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <opencv2/core/utility.hpp>
#include <opencv2/videoio.hpp>

#include "support/synthetic_sequence.h"
#include "support/tracker_score.h"
#include "trackers/bench_tracker.h"

namespace {

using velmora::bench::BenchTracker;
using velmora::bench::TrackerEntry;
using velmora::bench::TrackerScore;
namespace vt = velmora::testing;

constexpr int kRealVideoFrames = 200;

struct Clip {
    std::string name;
    std::vector<cv::Mat> frames;
    std::vector<cv::Rect_<float>> truth;  // empty for a speed-only clip
    cv::Rect_<float> start;
};

// Scores one fresh tracker over a clip.
TrackerScore run(const TrackerEntry& entry, const Clip& clip) {
    const velmora::bench::TrackerRun run =
        velmora::bench::runTracker(entry, clip.frames, clip.start);
    TrackerScore score;
    score.calls = run.calls;
    score.seconds = run.seconds;
    if (clip.truth.empty()) return score;
    for (size_t f = 1; f < clip.frames.size(); ++f) {
        const double iou = vt::intersectionOverUnion(run.boxes[f], clip.truth[f]);
        score.iouSum += iou;
        score.successes += iou > 0.5 ? 1 : 0;
        ++score.scored;
    }
    return score;
}

std::vector<Clip> generatedClips() {
    std::vector<Clip> clips;
    for (const vt::SceneMotion motion : vt::allSceneMotions()) {
        vt::SceneSpec setup;
        setup.motion = motion;
        vt::SyntheticSequence sequence = vt::makeSequence(setup);
        clips.push_back(
            {vt::nameOf(motion), std::move(sequence.frames), std::move(sequence.truth), {}});
        clips.back().start = clips.back().truth[0];
    }
    return clips;
}

// Up to 200 decoded frames of a real video with a centred start box, or nothing.
std::vector<Clip> realVideoClip(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : std::getenv("VELMORA_BENCH_VIDEO");
    if (!path || !*path) {
        std::printf(
            "no real video given (argument or VELMORA_BENCH_VIDEO): speed on real frames "
            "not measured\n");
        return {};
    }
    cv::VideoCapture capture(path);
    Clip clip{"real_video", {}, {}, {}};
    cv::Mat frame;
    while (static_cast<int>(clip.frames.size()) < kRealVideoFrames && capture.read(frame))
        clip.frames.push_back(frame.clone());
    if (clip.frames.size() < 2) {
        std::printf("cannot read frames from %s: speed on real frames not measured\n", path);
        return {};
    }
    const cv::Size size = clip.frames[0].size();
    clip.start = cv::Rect_<float>(size.width * 0.4f, size.height * 0.4f, size.width * 0.2f,
                                  size.height * 0.2f);
    return {clip};
}

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);  // every tracker gets the same single core
    std::vector<Clip> clips = generatedClips();
    for (Clip& clip : realVideoClip(argc, argv))
        clips.push_back(std::move(clip));

    // Trackers take turns on each clip, so that a change in the machine's load while the
    // benchmark runs weighs on all of them alike.
    const std::vector<TrackerEntry>& trackers = velmora::bench::benchTrackers();
    std::vector<std::vector<TrackerScore>> scores(trackers.size(),
                                                  std::vector<TrackerScore>(clips.size()));
    for (size_t c = 0; c < clips.size(); ++c)
        for (size_t t = 0; t < trackers.size(); ++t)
            scores[t][c] = run(trackers[t], clips[c]);

    std::printf("%-10s %-13s %9s %8s %9s\n", "tracker", "sequence", "mean_iou", "success", "fps");
    std::map<std::string, TrackerScore> overall;
    for (size_t t = 0; t < trackers.size(); ++t) {
        const std::string& name = trackers[t].name;
        for (size_t c = 0; c < clips.size(); ++c) {
            const TrackerScore& score = scores[t][c];
            overall[name].add(score);
            if (clips[c].truth.empty())
                std::printf("%-10s %-13s %9s %8s %9.1f\n", name.c_str(), clips[c].name.c_str(), "-",
                            "-", score.fps());
            else
                std::printf("%-10s %-13s %9.3f %8.3f %9.1f\n", name.c_str(), clips[c].name.c_str(),
                            score.meanIou(), score.success(), score.fps());
        }
        const TrackerScore& total = overall[name];
        std::printf("%-10s %-13s %9.3f %8.3f %9.1f\n", name.c_str(), "overall", total.meanIou(),
                    total.success(), total.fps());
    }
    const double csrtFps = overall["csrt_ref"].fps();
    for (const TrackerEntry& entry : trackers) {
        const TrackerScore& total = overall[entry.name];
        std::printf("RESULT %s_iou=%.4f\n", entry.name.c_str(), total.meanIou());
        std::printf("RESULT %s_success=%.4f\n", entry.name.c_str(), total.success());
        std::printf("RESULT %s_fps_vs_csrt=%.3f\n", entry.name.c_str(),
                    csrtFps > 0.0 ? total.fps() / csrtFps : 0.0);
    }
    return 0;
}
