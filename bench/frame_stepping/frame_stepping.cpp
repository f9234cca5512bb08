// Frame stepping as the user feels it: slider moves on a generated 1280x720 H.264 video go
// through the same path as the panel's slider (display request, view worker, frame loading,
// image window). The baseline is a bare cv::VideoCapture::read loop over the same file.
//
// RESULT step_ratio       time per forward step / time per bare read
// RESULT jump_ms          median time to show a randomly chosen frame
// RESULT back_step_ms     median time to show the frame before one reached by a jump
// RESULT jump_uncached_ms median time to show a randomly chosen frame that is not kept in memory
// RESULT back_step_ratio  median time of one back step from a random frame reached by stepping
//                         forward / median forward step
// RESULT back_run_ratio   median over runs of the time per step of 10 back steps in a row from a
//                         random frame reached by a jump / median forward step
// RESULT cache_hit_ms     median time to show again a frame shown five steps before
// RESULT peak_rss_mb      the largest resident memory of the whole run
// RESULT stepping_rss_mb  the largest resident memory from opening the video on (writing it
//                         takes the encoder's buffers, which would hide what stepping holds)
//
// Two thirds of the video fit in the frame cache, and the forward passes leave them kept: the
// frames that jump_uncached_ms, back_step_ratio and back_run_ratio start from are chosen among
// those not kept, as on a long video most frames are.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <opencv2/videoio.hpp>

#include "app/panel_commands.h"
#include "app/workspace.h"
#include "media/media_frames.h"
#include "platform/control_id.h"
#include "support/headless_platform.h"
#include "support/scene_video.h"
#include "support/timing.h"
#include "view/worker_pause.h"

namespace {

using velmora::bench::Clock;
using velmora::bench::median;
using velmora::bench::ms_since;
namespace fs = std::filesystem;

constexpr int kFrameCount = 300;
const cv::Size kFrameSize(1280, 720);
constexpr int kRounds = 3;
constexpr int kSamples = 31;
constexpr int kApproachSteps = 5;  // forward steps that lead to the frame a back step starts at
constexpr int kBackRun = 10;       // back steps in a row
constexpr int kRevisitDistance = 5;

bool write_video(const std::string& path, const char* fourcc) {
    return velmora::bench::write_scene_video(path, fourcc, kFrameCount, kFrameSize);
}

double bare_read_ms_per_frame(const std::string& path) {
    cv::VideoCapture capture(path);
    cv::Mat frame;
    int frames = 0;
    const Clock::time_point start = Clock::now();
    while (capture.read(frame))
        ++frames;
    return ms_since(start) / std::max(frames, 1);
}

// The benchmark's hand on the slider.
class Slider {
  public:
    Slider(velmora::Workspace& ws, velmora::bench::HeadlessImageWindow& window)
        : ws_(ws), window_(window) {}

    // Moves the slider to `frame` and returns the milliseconds until the frame is shown; the
    // current frame is not shown again.
    double move_to(int frame) {
        if (frame == ws_.media.current_frame) return 0.0;
        const int shown = window_.shown_count();
        const Clock::time_point start = Clock::now();
        ws_.panel.set_slider_position(velmora::kFrameSlider, frame);
        velmora::run_panel_command(ws_, velmora::kFrameSlider);
        window_.wait_until_shown_more_than(shown);
        return ms_since(start);
    }

  private:
    velmora::Workspace& ws_;
    velmora::bench::HeadlessImageWindow& window_;
};

double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The largest resident memory since the last reset_peak_rss (Linux's VmHWM); 0 when unknown.
double peak_rss_since_reset_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

void reset_peak_rss() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A frame drawn from `frames` that is not kept in memory.
int uncached_frame(velmora::Workspace& ws, std::mt19937& random,
                   std::uniform_int_distribution<int>& frames) {
    const velmora::WorkerPause pause(ws.worker);  // the cache is the worker's
    for (;;) {
        const int frame = frames(random);
        if (!velmora::frame_cached(ws.media, frame)) return frame;
    }
}

double step_ms_per_frame(Slider& slider, int frame_count) {
    slider.move_to(0);
    const Clock::time_point start = Clock::now();
    for (int frame = 1; frame < frame_count; ++frame)
        slider.move_to(frame);
    return ms_since(start) / (frame_count - 1);
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const fs::path folder =
        fs::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::string path = (folder / "stepping.mp4").string();
    const char* codec = "avc1";
    if (!write_video(path, codec)) {
        codec = "mp4v";
        path = (folder / "stepping.avi").string();
        if (!write_video(path, codec)) {
            std::fprintf(stderr, "cannot write a test video\n");
            return 1;
        }
    }

    const double writing_peak_mb = peak_rss_mb();
    reset_peak_rss();

    velmora::bench::HeadlessPlatform platform;
    platform.media_path = path;
    int frame_count = 0;
    {
        velmora::Workspace ws(platform);
        velmora::run_panel_command(ws, velmora::kOpenVideo);
        frame_count = ws.media.frame_count;
        if (!ws.media.open || frame_count < 2) {
            std::fprintf(stderr, "the test video did not open\n");
            return 1;
        }
        std::printf("video: %s, %dx%d, %d frames\n", codec, kFrameSize.width, kFrameSize.height,
                    frame_count);
        Slider slider(ws, platform.window);

        std::vector<double> read_ms;
        std::vector<double> step_ms;
        for (int round = 0; round < kRounds; ++round) {
            read_ms.push_back(bare_read_ms_per_frame(path));
            step_ms.push_back(step_ms_per_frame(slider, frame_count));
        }

        std::mt19937 random(2024);
        std::uniform_int_distribution<int> any_frame(1, frame_count - 1);
        std::vector<double> jump_ms;
        std::vector<double> back_step_ms;
        for (int sample = 0; sample < kSamples; ++sample) {
            int target = any_frame(random);
            if (target == ws.media.current_frame) target = (target + frame_count / 2) % frame_count;
            jump_ms.push_back(slider.move_to(target));
            const int from = any_frame(random);
            slider.move_to(from);
            back_step_ms.push_back(slider.move_to(from - 1));
        }

        std::vector<double> uncached_jump_ms;
        for (int sample = 0; sample < kSamples; ++sample)
            uncached_jump_ms.push_back(slider.move_to(uncached_frame(ws, random, any_frame)));

        // An annotator steps forward to a frame, then looks one frame back.
        std::uniform_int_distribution<int> approach_start(1, frame_count - 1 - kApproachSteps);
        std::vector<double> stepped_back_ms;
        for (int sample = 0; sample < kSamples; ++sample) {
            const int target = uncached_frame(ws, random, approach_start) + kApproachSteps;
            slider.move_to(target - kApproachSteps);
            for (int frame = target - kApproachSteps + 1; frame <= target; ++frame)
                slider.move_to(frame);
            stepped_back_ms.push_back(slider.move_to(target - 1));
        }

        // Back steps in a row from a frame reached by a jump, then a frame shown before.
        std::uniform_int_distribution<int> run_start(kBackRun, frame_count - 1);
        std::vector<double> run_step_ms;
        std::vector<double> revisit_ms;
        for (int sample = 0; sample < kSamples; ++sample) {
            const int start = uncached_frame(ws, random, run_start);
            slider.move_to(start);
            double run_ms = 0.0;
            for (int step = 1; step <= kBackRun; ++step)
                run_ms += slider.move_to(start - step);
            run_step_ms.push_back(run_ms / kBackRun);
            revisit_ms.push_back(slider.move_to(start - kBackRun + kRevisitDistance));
        }

        const double forward_ms = median(step_ms);
        std::printf("RESULT read_ms=%.3f\n", median(read_ms));
        std::printf("RESULT step_ms=%.3f\n", forward_ms);
        std::printf("RESULT step_ratio=%.3f\n", forward_ms / median(read_ms));
        std::printf("RESULT jump_ms=%.3f\n", median(jump_ms));
        std::printf("RESULT back_step_ms=%.3f\n", median(back_step_ms));
        std::printf("RESULT jump_uncached_ms=%.3f\n", median(uncached_jump_ms));
        std::printf("RESULT back_step_ratio=%.3f\n", median(stepped_back_ms) / forward_ms);
        std::printf("RESULT back_run_ratio=%.3f\n", median(run_step_ms) / forward_ms);
        std::printf("RESULT cache_hit_ms=%.3f\n", median(revisit_ms));
    }
    std::printf("RESULT peak_rss_mb=%.1f\n", std::max(writing_peak_mb, peak_rss_mb()));
    std::printf("RESULT stepping_rss_mb=%.1f\n", peak_rss_since_reset_mb());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
