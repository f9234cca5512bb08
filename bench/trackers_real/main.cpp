// Tracker accuracy and speed on real footage against hand labels: people walking in OpenCV's
// vtest.avi and faces in Megamind.avi (Debian package opencv-doc). Each tracker starts on a
// target's first label and runs unattended over every frame of the target's span, through the
// calls the program makes; it is scored on the later labelled frames. All frames of a target
// are decoded before any tracker runs. For each target a picture of every tracker's box on its
// last labelled frame goes to bench/out/.
//   bench_trackers_real [label file] [video folder]
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>

#include "support/synthetic_sequence.h"
#include "support/tracker_score.h"
#include "trackers/bench_tracker.h"
#include "trackers_real/box_picture.h"
#include "trackers_real/real_labels.h"
#include "trackers_real/video_span.h"

namespace {

using velmora::bench::LabelledTarget;
using velmora::bench::TrackerEntry;
using velmora::bench::TrackerRun;
using velmora::bench::TrackerScore;

constexpr double kSuccessIou = 0.5;
// A box that overlaps its object this little while its tracker reports success is a loss the
// tracker kept quiet about.
constexpr double kLostIou = 0.1;
const char* const kVideoFolder = "/usr/share/doc/opencv-doc/examples/data";

// How one tracker did on one target, or on several added up.
struct RealScore {
    TrackerScore score;
    int kept = 0;  // scored frames on which the tracker reported success
    double keptIouSum = 0.0;
    int silentLosses = 0;

    void add(const RealScore& other) {
        score.add(other.score);
        kept += other.kept;
        keptIouSum += other.keptIouSum;
        silentLosses += other.silentLosses;
    }
    double keptFraction() const { return score.scored ? double(kept) / score.scored : 0.0; }
    double keptIou() const { return kept ? keptIouSum / kept : 0.0; }
};

RealScore scoreOn(const TrackerRun& run, const LabelledTarget& target) {
    RealScore result;
    result.score.calls = run.calls;
    result.score.seconds = run.seconds;
    const int first = target.frames.front();
    for (size_t l = 1; l < target.frames.size(); ++l) {
        const size_t f = static_cast<size_t>(target.frames[l] - first);
        const double iou = velmora::testing::intersectionOverUnion(run.boxes[f], target.boxes[l]);
        result.score.iouSum += iou;
        result.score.successes += iou >= kSuccessIou ? 1 : 0;
        ++result.score.scored;
        if (!run.reported[f]) continue;
        ++result.kept;
        result.keptIouSum += iou;
        if (iou < kLostIou) ++result.silentLosses;
    }
    return result;
}

void savePicture(const std::filesystem::path& folder, const LabelledTarget& target,
                 const cv::Mat& lastFrame, const std::vector<TrackerEntry>& trackers,
                 const std::vector<TrackerRun>& runs) {
    std::vector<velmora::bench::PicturedBox> boxes;
    for (size_t t = 0; t < trackers.size(); ++t)
        boxes.push_back({trackers[t].name, runs[t].boxes.back(), runs[t].reported.back()});
    const std::filesystem::path path = folder / (target.name + ".png");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (!cv::imwrite(path.string(),
                     velmora::bench::pictureBoxes(lastFrame, target.boxes.back(), boxes)))
        std::printf("cannot write %s\n", path.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);  // every tracker gets the same single core
    const std::string labelPath =
        argc > 1 ? argv[1] : std::string(VELMORA_SOURCE_DIR) + "/bench/data/real_labels.txt";
    const std::filesystem::path videoFolder = argc > 2 ? argv[2] : kVideoFolder;
    const std::filesystem::path pictureFolder = std::string(VELMORA_SOURCE_DIR) + "/bench/out";

    std::string error;
    const std::vector<LabelledTarget> targets = velmora::bench::readLabels(labelPath, error);
    if (targets.empty()) {
        std::printf("%s: real footage not measured\n", error.c_str());
        return 0;
    }
    const std::vector<TrackerEntry>& trackers = velmora::bench::benchTrackers();
    std::map<std::string, RealScore> overall;

    std::printf("%-32s %-10s %9s %8s %8s %6s %7s\n", "target", "tracker", "mean_iou", "success",
                "fps", "kept", "silent");
    for (const LabelledTarget& target : targets) {
        const std::string video = (videoFolder / target.video).string();
        const std::vector<cv::Mat> frames =
            velmora::bench::decodeSpan(video, target.frames.front(), target.frames.back());
        if (static_cast<int>(frames.size()) != target.frames.back() - target.frames.front() + 1) {
            std::printf(
                "cannot read frames %d..%d of %s (make bench installs opencv-doc): real footage "
                "not measured\n",
                target.frames.front(), target.frames.back(), video.c_str());
            return 0;
        }
        // Trackers take turns on each target, so that a change in the machine's load weighs on
        // all of them alike.
        std::vector<TrackerRun> runs;
        for (const TrackerEntry& entry : trackers) {
            runs.push_back(velmora::bench::runTracker(entry, frames, target.boxes.front()));
            const RealScore score = scoreOn(runs.back(), target);
            overall[entry.name].add(score);
            std::printf("%-32s %-10s %9.3f %8.3f %8.1f %6.2f %7d\n", target.name.c_str(),
                        entry.name.c_str(), score.score.meanIou(), score.score.success(),
                        score.score.fps(), score.keptFraction(), score.silentLosses);
        }
        savePicture(pictureFolder, target, frames.back(), trackers, runs);
    }

    for (const TrackerEntry& entry : trackers) {
        const RealScore& total = overall[entry.name];
        std::printf("%-32s %-10s %9.3f %8.3f %8.1f %6.2f %7d\n", "overall", entry.name.c_str(),
                    total.score.meanIou(), total.score.success(), total.score.fps(),
                    total.keptFraction(), total.silentLosses);
    }
    const double csrtFps = overall["csrt_ref"].score.fps();
    for (const TrackerEntry& entry : trackers) {
        const TrackerScore& total = overall[entry.name].score;
        std::printf("RESULT real_%s_iou=%.4f\n", entry.name.c_str(), total.meanIou());
        std::printf("RESULT real_%s_success=%.4f\n", entry.name.c_str(), total.success());
        std::printf("RESULT real_%s_fps_vs_csrt=%.3f\n", entry.name.c_str(),
                    csrtFps > 0.0 ? total.fps() / csrtFps : 0.0);
    }
    const RealScore& lk = overall["lk"];
    std::printf("RESULT real_lk_silent_loss=%d\n", lk.silentLosses);
    std::printf("RESULT real_lk_kept=%.4f\n", lk.keptFraction());
    std::printf("RESULT real_lk_iou_when_kept=%.4f\n", lk.keptIou());
    return 0;
}
