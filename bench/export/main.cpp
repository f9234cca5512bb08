// Video export as the user feels it: "SaveAs Video.." on a generated 1280x720 video of 300
// frames with 10 labelled boxes a frame, run through the panel command (re-reading the
// configuration, pausing the view worker, reading, drawing, encoding). The baseline is a bare
// cv::VideoCapture::read + cv::VideoWriter::write loop with the same codec over the same file.
//
// Each figure is the fastest of several interleaved rounds (other work on the machine only
// adds time).
// RESULT export_ratio  export with box drawing / bare read + write
// RESULT mosaic_ratio  export with the box areas mosaicked / bare read + write

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <opencv2/videoio.hpp>

#include "annotation/document_edit.h"
#include "app/panel_commands.h"
#include "app/workspace.h"
#include "config/panel_options.h"
#include "platform/control_id.h"
#include "support/headless_platform.h"
#include "support/scene_video.h"
#include "support/timing.h"

namespace {

using velmora::bench::Clock;
using velmora::bench::fastest;
using velmora::bench::ms_since;
namespace fs = std::filesystem;

constexpr int kFrameCount = 300;
const cv::Size kFrameSize(1280, 720);
constexpr int kBoxesPerFrame = 10;
constexpr int kRounds = 5;
constexpr double kRate = 25.0;
const char* const kCodec = "XVID";  // the configuration's default export codec

int fourcc(const char* code) {
    return cv::VideoWriter::fourcc(code[0], code[1], code[2], code[3]);
}

// Ten boxes of different sizes and objects on every frame, drifting across the picture.
void annotate(velmora::Workspace& ws) {
    velmora::DocumentReload reload(ws.document);
    for (int frame = 0; frame < reload.sequence().size(); ++frame) {
        for (int box = 0; box < kBoxesPerFrame; ++box) {
            const velmora::BoxRect rect{(box * 120 + frame) % 1100, 40 + box * 60, 40 + 15 * box,
                                        30 + 10 * box};
            reload.sequence()[frame].append_box(box, 0, -1, rect, box % 2 ? "person" : "car");
        }
    }
}

double bare_read_write_ms(const std::string& source, const std::string& target) {
    const Clock::time_point start = Clock::now();
    cv::VideoCapture capture(source);
    cv::VideoWriter writer(target, fourcc(kCodec), capture.get(cv::CAP_PROP_FPS), kFrameSize);
    cv::Mat frame;
    while (capture.read(frame))
        writer.write(frame);
    writer.release();
    return ms_since(start);
}

double export_ms(velmora::Workspace& ws, int drawing_mode) {
    ws.panel.set_selection(velmora::kBoxDrawingCombo, drawing_mode);
    const Clock::time_point start = Clock::now();
    velmora::run_panel_command(ws, velmora::kSaveAsVideo);
    return ms_since(start);
}

int frames_in(const std::string& path) {
    return static_cast<int>(cv::VideoCapture(path).get(cv::CAP_PROP_FRAME_COUNT));
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const fs::path folder =
        fs::temp_directory_path() / ("velmora-bench-export-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string source = (folder / "source.avi").string();
    if (!velmora::bench::write_scene_video(source, kCodec, kFrameCount, kFrameSize, kRate)) {
        std::fprintf(stderr, "cannot write a %s test video\n", kCodec);
        return 1;
    }
    const std::string config = (folder / "velmora.yml").string();
    std::ofstream(config) << "%YAML:1.0\nexport_video_codec: \"" << kCodec << "\"\n";

    velmora::bench::HeadlessPlatform platform;
    platform.media_path = source;
    platform.save_path = (folder / "export.avi").string();
    {
        velmora::Workspace ws(platform);
        ws.config_file_name = config;
        velmora::run_panel_command(ws, velmora::kOpenVideo);
        if (!ws.media.open || ws.media.frame_count != kFrameCount) {
            std::fprintf(stderr, "the test video did not open\n");
            return 1;
        }
        annotate(ws);
        std::printf("video: %s, %dx%d, %d frames, %d boxes a frame\n", kCodec, kFrameSize.width,
                    kFrameSize.height, kFrameCount, kBoxesPerFrame);

        const std::string bare_target = (folder / "bare.avi").string();
        std::vector<double> bare;
        std::vector<double> boxes;
        std::vector<double> mosaic;
        for (int round = 0; round < kRounds; ++round) {
            bare.push_back(bare_read_write_ms(source, bare_target));
            boxes.push_back(export_ms(ws, velmora::kDrawBoxes));
            mosaic.push_back(export_ms(ws, velmora::kMosaicBoxes));
        }
        if (frames_in(platform.save_path) != kFrameCount) {
            std::fprintf(stderr, "the export wrote %d frames\n", frames_in(platform.save_path));
            return 1;
        }

        std::printf("RESULT bare_ms=%.1f\n", fastest(bare));
        std::printf("RESULT export_ms=%.1f\n", fastest(boxes));
        std::printf("RESULT mosaic_ms=%.1f\n", fastest(mosaic));
        std::printf("RESULT export_ratio=%.3f\n", fastest(boxes) / fastest(bare));
        std::printf("RESULT mosaic_ratio=%.3f\n", fastest(mosaic) / fastest(bare));
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
