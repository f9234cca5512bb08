#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/panel_commands.h"
#include "platform/control_id.h"
#include "recovery_fixture.h"
#include "support/journal_disks.h"
#include "support/video_fixture.h"

namespace velmora {
namespace {

using Texts = std::vector<std::string>;

class JournalProblemTest : public testing::RecoveryFixture {
  protected:
    void draw_boxes(testing::ProgramRun& run, int count) {
        run.ws.panel.set_text(kLabelCombo, "person");
        run.ws.options.label_mode = kBoxLabel;  // no IDs, which a VOC save would ask about
        for (int i = 0; i < count; ++i)
            drag_new_box(run, {2 + 8 * i, 2}, {20 + 8 * i, 30});
    }
};

// The disk is full from the start: the user hears of it once, at the first edit after it was
// found, and goes on editing; a save and more edits do not say it again.
TEST_F(JournalProblemTest, AFullDiskIsSaidOnceAndTheEditsGoOn) {
    testing::FailingDisk disk;
    disk.fail_with(ENOSPC);
    auto run = start_run();
    run->ws.journal_options.writer.write = disk.write();
    open_clip(*run);
    flush_journal(*run);  // the base was refused
    EXPECT_TRUE(run->platform.messages.empty()) << "said at the next refresh, not at once";
    draw_boxes(*run, 4);
    EXPECT_EQ(run->platform.messages,
              Texts{testing::journal_cannot_write("No space left on device")});
    EXPECT_EQ(run->ws.document.sequence()[0].count(), 4);
    EXPECT_TRUE(run->ws.document.unsaved());

    save_as(*run);
    draw_boxes(*run, 2);
    flush_journal(*run);
    run_panel_command(run->ws, kUndo);
    EXPECT_EQ(run->platform.messages.size(), 1u) << run->platform.last_message();
    EXPECT_EQ(run->ws.document.sequence()[0].count(), 5);
}

// The disk stops taking bytes: the queue overflows on the thread that edits, the view worker
// with the view held, which only leaves the notice for its refresh.
TEST_F(JournalProblemTest, AnOverflowingQueueIsSaidOnceWithoutWaitingForTheDisk) {
    testing::StuckDisk disk;
    auto run = start_run();
    run->ws.journal_options.writer.write = disk.write();
    run->ws.journal_options.writer.queue_capacity = 1;
    open_clip(*run);
    disk.wait_until_entered();  // the writer is stuck on the base
    draw_boxes(*run, 4);
    EXPECT_EQ(run->platform.messages,
              Texts{testing::journal_cannot_write("the disk does not keep up")});
    EXPECT_EQ(run->ws.document.sequence()[0].count(), 4);
    disk.release();
    flush_journal(*run);
    EXPECT_EQ(run->platform.messages.size(), 1u);
}

// Other media bring a new journal, whose problem is said again.
TEST_F(JournalProblemTest, TheSameProblemIsSaidAgainForTheNextMedia) {
    testing::FailingDisk disk;
    disk.fail_with(EIO);
    auto run = start_run();
    run->ws.journal_options.writer.write = disk.write();
    open_clip(*run);
    flush_journal(*run);
    draw_boxes(*run, 1);
    const std::string other = dir.file("media/other.avi");
    ASSERT_TRUE(testing::write_video(other, "MJPG", testing::moving_scene(4, {64, 48})));
    open(*run, other, true);  // the unsaved work is dropped
    flush_journal(*run);
    draw_boxes(*run, 1);
    EXPECT_EQ(run->platform.messages, (Texts{testing::journal_cannot_write("Input/output error"),
                                             testing::journal_cannot_write("Input/output error")}));
}

}  // namespace
}  // namespace velmora
