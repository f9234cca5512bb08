#include "recovery_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "app/media_open.h"
#include "app/panel_commands.h"
#include "journal/journal_location.h"
#include "journal/media_identity.h"
#include "platform/control_id.h"
#include "platform/image_window.h"
#include "support/annotation_setup.h"
#include "support/video_fixture.h"
#include "view/worker_pause.h"

namespace velmora::testing {

namespace fs = std::filesystem;

ProgramRun::ProgramRun() {
    ws.gt_io.load_formats("");
}

ProgramRun::~ProgramRun() {
    ws.worker.stop_worker();
}

RecoveryFixture::RecoveryFixture() : clip(dir.file("media/clip.avi")) {
    fs::create_directories(dir.path() / "media");
    EXPECT_TRUE(write_video(clip, "MJPG", moving_scene(kFrames, {96, 72})));
}

std::unique_ptr<ProgramRun> RecoveryFixture::start_run() {
    auto run = std::make_unique<ProgramRun>();
    run->ws.journal_options.clock = [this] { return now; };
    return run;
}

void RecoveryFixture::open(ProgramRun& run, const std::string& path, std::optional<bool> restore) {
    run.platform.open_file_answers.push_back(path);
    if (restore) run.platform.ok_cancel_answers.push_back(*restore);
    open_video(run.ws);
    ASSERT_TRUE(run.ws.media.open);
}

void RecoveryFixture::open_folder(ProgramRun& run, const std::string& folder,
                                  std::optional<bool> restore) {
    run.platform.folder_answers.push_back(folder);
    if (restore) run.platform.ok_cancel_answers.push_back(*restore);
    open_image_folder(run.ws);
    ASSERT_TRUE(run.ws.media.open);
}

void RecoveryFixture::drag_new_box(ProgramRun& run, cv::Point from, cv::Point to) {
    run.ws.worker.stop_worker();
    ScriptedImageWindow& window = run.platform.window;
    window.send_pointer(pointer::kLeftDown, from.x, from.y);
    window.send_pointer(pointer::kMove, to.x, to.y);
    window.send_pointer(pointer::kLeftUp, to.x, to.y);
    while (run.ws.worker.serve_next_request()) {
    }
    run.ws.worker.start_worker();
}

void RecoveryFixture::add_box(ProgramRun& run, int frame, BoxRect rect, const std::string& label) {
    const WorkerPause pause(run.ws.worker);
    edit_frame(run.ws.document, frame,
               [&](FrameGt& gt) { ASSERT_GE(gt.append_new(-1, 0, -1, rect, label), 0); });
}

void RecoveryFixture::save_as(ProgramRun& run) {
    fs::create_directories(dir.file("gt"));
    run.platform.folder_answers.push_back(dir.file("gt"));
    run_panel_command(run.ws, kGtSaveAs);
    ASSERT_FALSE(run.ws.document.unsaved()) << run.platform.last_message();
}

void RecoveryFixture::flush_journal(ProgramRun& run) {
    if (run.ws.journal) run.ws.journal->flush();
}

fs::path RecoveryFixture::state_folder() const {
    const char* state = std::getenv("XDG_STATE_HOME");
    return fs::path(state != nullptr ? state : "") / "velmora";
}

fs::path RecoveryFixture::journal_of(const std::string& media_path) const {
    std::string error;
    const std::optional<MediaIdentity> media = identify_media(media_path, error);
    EXPECT_TRUE(media) << error;
    return journal_path(state_folder(), media ? media->path : media_path);
}

fs::path RecoveryFixture::discarded_of(const std::string& media_path) const {
    return discarded_journal_path(journal_of(media_path));
}

std::vector<PlacedBox> RecoveryFixture::boxes(const Workspace& ws) {
    std::vector<PlacedBox> all;
    for (int i = 0; i < ws.document.sequence().size(); ++i) {
        for (const GtBox& b : ws.document.sequence()[i].boxes())
            all.push_back({i, b.label, b.id, {b.x, b.y, b.w, b.h}});
    }
    return all;
}

}  // namespace velmora::testing
