// Undo as the user feels it, and what the history costs.
//
// RESULT undo_ms     Ctrl+Z after a tracking pass of 20 selected trajectories on frame 1,000 of a
//                    3,000-frame video annotated with 20 objects on every frame: the pass cut
//                    the trajectories back and carried the boxes to the next frame, so undo puts
//                    back 2,000 frames; timed through the panel command (the view worker
//                    paused, the edit's frame read and drawn). Median of the rounds.
// RESULT redo_ms     Ctrl+Y of the same pass, the same way.
// RESULT undo_step_ms  The history's step of that undo alone, without reading and drawing the
//                    frame it shows.
// RESULT history_mb  Heap the history holds after 1,000 edits, each moving one box of a frame
//                    of 50 boxes.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "annotation/document_edit.h"
#include "app/panel_commands.h"
#include "app/workspace.h"
#include "platform/control_id.h"
#include "support/headless_platform.h"
#include "support/scene_video.h"
#include "support/timing.h"
#include "tracking/tracking_driver.h"
#include "view/frame_navigation.h"

namespace {

namespace fs = std::filesystem;
using velmora::bench::Clock;

constexpr int kFrameCount = 3000;
constexpr int kObjects = 20;
constexpr int kPassFrame = 1000;
constexpr int kRounds = 15;
constexpr int kHistoryEdits = 1000;
constexpr int kBoxesOnEditedFrame = 50;

velmora::BoxRect object_box(int object, int frame) {
    return {20 + (object % 5) * 110 + frame % 7, 20 + (object / 5) * 100, 60, 70};
}

// Every object on every frame, as a loaded ground truth.
void annotate(velmora::Workspace& ws) {
    velmora::DocumentReload reload(ws.document);
    for (int frame = 0; frame < reload.sequence().size(); ++frame) {
        for (int object = 0; object < kObjects; ++object) {
            reload.sequence()[frame].append_box(object, 0, -1, object_box(object, frame), "person");
        }
        reload.sequence()[frame].mark_clean();
    }
}

double heap_mb() {
    return static_cast<double>(mallinfo2().uordblks) / (1 << 20);
}

// Heap held by the history of `kHistoryEdits` moves of single boxes on one frame.
double history_heap_mb() {
    velmora::AnnotationDocument document;
    {
        velmora::DocumentReload reload(document);
        reload.sequence().resize(kFrameCount);
        for (int i = 0; i < kBoxesOnEditedFrame; ++i)
            reload.sequence()[7].append_box(i, 0, -1, {i * 10, i * 5, 30, 40}, "pedestrian");
    }
    const double before = heap_mb();
    for (int edit = 0; edit < kHistoryEdits; ++edit) {
        velmora::DocumentEdit move(document, velmora::EditKind::MoveBox, 7);
        move.frame(7).set_rect(edit % kBoxesOnEditedFrame, {edit % 300, 10, 30, 40}, false);
    }
    if (document.history_edits() != kHistoryEdits) {
        std::fprintf(stderr, "the history lost edits\n");
        return -1;
    }
    return heap_mb() - before;
}

}  // namespace

int main() {
    const fs::path root =
        fs::temp_directory_path() / ("velmora-bench-undo-" + std::to_string(getpid()));
    fs::create_directories(root);
    const std::string video = (root / "clip.avi").string();
    if (!velmora::bench::write_scene_video(video, "MJPG", kFrameCount, {640, 480})) {
        std::fprintf(stderr, "cannot write the video\n");
        return 1;
    }
    velmora::bench::HeadlessPlatform platform;
    velmora::Workspace ws(platform);
    platform.media_path = video;
    velmora::run_panel_command(ws, velmora::kOpenVideo);
    if (!ws.media.open || ws.document.sequence().size() != kFrameCount) {
        std::fprintf(stderr, "cannot open the video\n");
        return 1;
    }
    ws.worker.stop_worker();
    annotate(ws);
    velmora::load_frame(ws, kPassFrame, false);
    for (int object = 0; object < kObjects; ++object)
        ws.document.selection().toggle(ws.document.sequence(), kPassFrame, object);
    velmora::next_and_predict(ws, ws.trackers, velmora::TrackingExecution::kParallel);
    const int carried = ws.document.sequence()[kPassFrame + 1].count();
    if (ws.media.current_frame != kPassFrame + 1 || carried != kObjects ||
        !ws.document.sequence()[kFrameCount - 1].empty()) {
        std::fprintf(stderr, "the tracking pass did not cut and carry the trajectories\n");
        return 1;
    }
    ws.worker.start_worker();

    std::vector<double> undo_ms;
    std::vector<double> redo_ms;
    for (int round = 0; round < kRounds; ++round) {
        Clock::time_point start = Clock::now();
        velmora::run_panel_command(ws, velmora::kUndo);
        undo_ms.push_back(velmora::bench::ms_since(start));
        if (ws.document.sequence()[kFrameCount - 1].count() != kObjects ||
            ws.media.current_frame != kPassFrame) {
            std::fprintf(stderr, "undo did not restore the trajectories\n");
            return 1;
        }
        start = Clock::now();
        velmora::run_panel_command(ws, velmora::kRedo);
        redo_ms.push_back(velmora::bench::ms_since(start));
        if (!ws.document.sequence()[kFrameCount - 1].empty()) {
            std::fprintf(stderr, "redo did not make the pass again\n");
            return 1;
        }
    }
    ws.worker.stop_worker();
    // The step of the history alone, without showing the frame.
    std::vector<double> step_ms;
    for (int round = 0; round < kRounds; ++round) {
        const Clock::time_point start = Clock::now();
        ws.document.undo();
        step_ms.push_back(velmora::bench::ms_since(start));
        ws.document.redo();
    }
    const double history_mb = history_heap_mb();
    fs::remove_all(root);
    if (history_mb < 0) return 1;

    std::printf("RESULT undo_ms=%.2f\n", velmora::bench::median(undo_ms));
    std::printf("RESULT redo_ms=%.2f\n", velmora::bench::median(redo_ms));
    std::printf("RESULT undo_step_ms=%.3f\n", velmora::bench::median(step_ms));
    std::printf("RESULT history_mb=%.2f\n", history_mb);
    return 0;
}
