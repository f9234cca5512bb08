// Ground-truth files as the user feels them: GT Save As, GT Save and GT Load of separate XML
// files over a video of a few thousand frames, run through the panel's commands (staged files
// renamed only when complete, progress, busy flags). The baselines write and read the same
// files with the bare writers and readers and plain streams, without any of that.
//
// RESULT save_as_ratio     GT Save As of every frame / bare writes of the same files
// RESULT load_ratio        GT Load of every frame's file / bare reads of the same files
// RESULT save_one_percent  GT Save after changing 1% of the frames / GT Save As of all

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <opencv2/videoio.hpp>

#include "annotation/document_edit.h"
#include "app/panel_commands.h"
#include "app/workspace.h"
#include "gt/frame_file_name.h"
#include "platform/control_id.h"
#include "support/headless_platform.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using velmora::FrameGt;
using velmora::GtFileType;
using velmora::Workspace;

constexpr int kFrameCount = 3000;
constexpr int kBoxesPerFrame = 4;
constexpr int kRounds = 3;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the work kRounds times and returns the shortest time in milliseconds. The work must
// therefore be repeatable and set up its own starting state.
template <typename Work>
double best_of_rounds(Work&& work) {
    // Larger than any real measurement, so the first round replaces it.
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const Clock::time_point start = Clock::now();
        work();
        best = std::min(best, ms_since(start));
    }
    return best;
}

// The frames are tiny and identical because only their number matters here: it decides how many
// ground-truth files are written and read.
bool write_video(const std::string& path) {
    cv::VideoWriter writer(path, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 25.0, {32, 24});
    if (!writer.isOpened()) return false;
    // cv::Mat takes rows before columns, so 24, 32 matches the writer's width-first {32, 24}. A
    // frame of another size would not be written.
    const cv::Mat frame(24, 32, CV_8UC3, cv::Scalar(40, 90, 140));
    for (int i = 0; i < kFrameCount; ++i)
        writer.write(frame);
    // Leaving the function destroys the writer, which completes the file before it is opened
    // again.
    return true;
}

void annotate(Workspace& ws) {
    velmora::DocumentReload reload(ws.document);
    for (int i = 0; i < reload.sequence().size(); ++i) {
        for (int k = 0; k < kBoxesPerFrame; ++k) {
            // The boxes stay inside the 32x24 picture: the last one, k = 3, starts at 18, 12 and
            // measures 8x7, so it ends at 26, 19.
            reload.sequence()[i].append_box(k, 0, -1, {k * 6, k * 4, 5 + k, 4 + k},
                                            k % 2 ? "car" : "person");
        }
    }
}

// The folder is put in front of the name unchanged, so it must end in a separator.
std::string file_path(const Workspace& ws, const std::string& folder, int frame) {
    return folder + velmora::frame_file_name(ws.media.kind, frame, ws.media.image_names,
                                             GtFileType::XmlSeparate);
}

void bare_save(const Workspace& ws, const std::string& folder) {
    std::string content;
    for (int i = 0; i < ws.document.sequence().size(); ++i) {
        // Clearing for each frame keeps files apart while the string can reuse its memory.
        content.clear();
        ws.gt_io.save_xml_separate(content, 0, i, ws.document.sequence()[i], ws.media.folder_name,
                                   ws.media.file_name, ws.media.media_folder + ws.media.file_name);
        // The temporary stream closes at the end of the statement, so opening, writing and closing
        // each file are all part of the measured time.
        std::ofstream(file_path(ws, folder, i), std::ios::binary) << content;
    }
}

// Reads the files bare_save wrote to the same folder, so that must have run first. The returned
// total lets main check that nothing was skipped.
int bare_load(const Workspace& ws, const std::string& folder) {
    int boxes = 0;
    for (int i = 0; i < ws.document.sequence().size(); ++i) {
        std::ifstream in(file_path(ws, folder, i), std::ios::binary);
        // A new frame for each file keeps boxes of the previous one out of the count.
        FrameGt frame;
        ws.gt_io.load_xml_separate(in, 0, frame);
        boxes += frame.count();
    }
    return boxes;
}

}  // namespace

// The stages build on each other: the saves create the files that the loads read, and the last
// stage changes the loaded document. Results are printed only after the checks have passed.
int main() {
    const fs::path root =
        fs::temp_directory_path() / ("velmora-bench-gt-" + std::to_string(getpid()));
    fs::create_directories(root / "bare");
    fs::create_directories(root / "saved");
    const std::string video = (root / "clip.avi").string();
    if (!write_video(video)) {
        std::fprintf(stderr, "cannot write the video\n");
        return 1;
    }
    velmora::bench::HeadlessPlatform platform;
    Workspace ws(platform);
    ws.gt_io.load_formats("");
    // Format 0 and separate XML are also what bare_save and bare_load use, so both sides handle
    // the same layout.
    ws.options.format_index = 0;
    ws.options.file_type = static_cast<int>(GtFileType::XmlSeparate);
    platform.media_path = video;
    velmora::run_panel_command(ws, velmora::kOpenVideo);
    if (!ws.media.open || ws.document.sequence().size() != kFrameCount) {
        std::fprintf(stderr, "cannot open the video\n");
        return 1;
    }
    annotate(ws);
    // Only this path gets a trailing slash, because file_path joins it to a name directly.
    const std::string bare = (root / "bare").string() + "/";
    const std::string saved = (root / "saved").string();

    const double bare_save_ms = best_of_rounds([&] { bare_save(ws, bare); });
    // Replaces the video path set for kOpenVideo and stays in place for the GT commands that
    // follow.
    platform.media_path = saved;
    const double save_as_ms = best_of_rounds([&] {
        // The previous round saved the document, so it is marked unsaved again to give each round
        // the same full job.
        velmora::DocumentReload(ws.document).mark_unsaved();
        velmora::run_panel_command(ws, velmora::kGtSaveAs);
    });

    int bare_boxes = 0;
    const double bare_load_ms = best_of_rounds([&] { bare_boxes = bare_load(ws, bare); });
    const double load_ms =
        best_of_rounds([&] { velmora::run_panel_command(ws, velmora::kGtLoad); });
    // 3000 frames with 4 boxes each make 12,000.
    const int loaded_boxes = kFrameCount * kBoxesPerFrame;
    // The bare load is checked by its total, the command by its loaded flag and one sample frame.
    if (bare_boxes != loaded_boxes || !ws.gt_files.gt_loaded ||
        ws.document.sequence()[7].count() != kBoxesPerFrame) {
        std::fprintf(stderr, "the loads did not read every box\n");
        return 1;
    }

    const double save_changes_ms = best_of_rounds([&] {
        {
            // The inner braces end the edit before GT Save runs. Steps of 100 touch frames 0, 100,
            // ... 2900, which is 30 of 3000, or 1%.
            velmora::DocumentEdit edit(ws.document, velmora::EditKind::Relabel, 0);
            for (int i = 0; i < kFrameCount; i += 100)
                edit.frame(i).set_label(0, "dog");
        }
        velmora::run_panel_command(ws, velmora::kGtSave);
    });
    if (ws.document.unsaved()) {
        std::fprintf(stderr, "GT Save did not save\n");
        return 1;
    }
    fs::remove_all(root);

    // Both times of a ratio come from this run, which makes the ratio less dependent on the
    // machine than the plain milliseconds.
    std::printf("RESULT save_as_ratio=%.3f\n", save_as_ms / bare_save_ms);
    std::printf("RESULT load_ratio=%.3f\n", load_ms / bare_load_ms);
    std::printf("RESULT save_one_percent=%.3f\n", save_changes_ms / save_as_ms);
    std::printf("RESULT save_as_ms=%.1f\n", save_as_ms);
    std::printf("RESULT load_ms=%.1f\n", load_ms);
    return 0;
}
