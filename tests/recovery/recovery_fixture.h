#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core/types.hpp>

#include "app/workspace.h"
#include "support/gt_command_fixture.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace velmora::testing {

// One run of the program: a workspace on a scripted platform of its own, with the built-in
// formats. Destroying it without the exit sequence is the program dying: the view worker
// stops and the journal keeps its file.
struct ProgramRun {
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    ScriptedPlatform platform;
    Workspace ws{platform};
};

// Runs of the program on media in a temporary folder, their journals in the test program's
// own state folder, stamped by a clock the test sets.
class RecoveryFixture : public ::testing::Test {
  protected:
    static constexpr int kFrames = 12;

    // Writes the clip "media/clip.avi" of kFrames frames.
    RecoveryFixture();

    std::unique_ptr<ProgramRun> start_run();
    // "Open Video ..." of `path`; `restore` answers a recovery question (none: Cancel).
    void open(ProgramRun& run, const std::string& path, std::optional<bool> restore = {});
    void open_clip(ProgramRun& run, std::optional<bool> restore = {}) { open(run, clip, restore); }
    // "Open Image Folder ..." of `folder`.
    void open_folder(ProgramRun& run, const std::string& folder, std::optional<bool> restore = {});

    // A box drawn with a left drag on the shown frame, as the user draws it: the view worker's
    // pointer handling, run on this thread, commits it and refreshes the title.
    void drag_new_box(ProgramRun& run, cv::Point from, cv::Point to);
    // A box added on `frame`, with the view worker paused.
    void add_box(ProgramRun& run, int frame, BoxRect rect, const std::string& label = "car");

    // "GT Save As ..." into the folder "gt"; the document must come out saved. A failed save
    // stops only this call: a caller that cannot go on wraps it in ASSERT_NO_FATAL_FAILURE.
    void save_as(ProgramRun& run);

    // Waits until the journal of the open media has written everything handed over.
    static void flush_journal(ProgramRun& run);

    std::filesystem::path state_folder() const;
    // The journal of the media at `media_path`, and where it is kept aside.
    std::filesystem::path journal_of(const std::string& media_path) const;
    std::filesystem::path discarded_of(const std::string& media_path) const;

    static std::vector<PlacedBox> boxes(const Workspace& ws);

    TempDir dir;
    std::string clip;
    JournalClock::time_point now = JournalClock::from_time_t(1718114700);  // 14:05 UTC
};

}  // namespace velmora::testing
