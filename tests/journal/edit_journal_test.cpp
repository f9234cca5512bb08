#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "annotation/document_edit.h"
#include "journal/edit_journal.h"
#include "journal/journal_location.h"
#include "journal/journal_replay.h"
#include "journal/parsed_journal.h"
#include "journal_test_support.h"
#include "support/journal_disks.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 6;
const MediaIdentity kMedia{"/media/clip.avi", 4096};

// What the journal reports, from whichever thread it reports on.
class Problems {
  public:
    std::function<void(const std::string&)> callback() {
        return [this](const std::string& message) {
            std::lock_guard lock(mutex_);
            messages_.push_back(message);
            threads_.push_back(std::this_thread::get_id());
        };
    }
    std::vector<std::string> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
    std::vector<std::thread::id> threads_;
};

// Journal options writing through `write` and telling `problems` of what goes wrong.
EditJournalOptions writing_through(testing::DiskWrite write, Problems& problems) {
    EditJournalOptions options;
    options.writer.write = std::move(write);
    options.writer.on_problem = problems.callback();
    return options;
}

std::size_t records_in(const fs::path& file) {
    const JournalRead read = read_journal(file);
    EXPECT_TRUE(read.journal) << read.error;
    return read.journal ? read.journal->records : 0;
}

class EditJournalTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::load_annotated(document_, kFrames); }

    testing::TempDir dir_;
    fs::path file_ = dir_.path() / "clip.journal";
    AnnotationDocument document_;
};

TEST_F(EditJournalTest, ANewHistoryStartsTheJournalAgainFromItsContent) {
    EditJournal journal(document_, file_, kMedia);
    testing::add_box(document_, 3, 5);
    testing::add_box(document_, 4, 5);
    journal.flush();
    ASSERT_EQ(records_in(file_), 2u);

    {
        DocumentReload reload(document_);  // as GT Load does: every frame from the files
        reload.sequence()[5].append_box(9, 0, -1, {1, 1, 8, 8}, "bus");
        for (FrameGt& frame : reload.sequence().frames)
            frame.mark_clean();
    }
    journal.flush();
    const JournalRead read = read_journal(file_);
    ASSERT_TRUE(read.journal);
    EXPECT_EQ(read.journal->records, 0u);
    EXPECT_FALSE(read.journal->summary.has_changes());
    AnnotationDocument replayed;
    testing::load_blank(replayed, kFrames);
    ASSERT_TRUE(replay_journal(*read.journal, replayed).ok);
    testing::expect_same_content(document_, replayed);
}

// A program that dies after a save must leave nothing behind; the journal comes back, from the
// content as saved, with the next change.
TEST_F(EditJournalTest, ASaveRemovesTheJournalAndTheNextChangeStartsItFromTheSavedContent) {
    const fs::path discarded = discarded_journal_path(file_);
    testing::write_bytes(discarded, "an older session");
    EditJournal journal(document_, file_, kMedia);
    testing::add_box(document_, 3, 5);
    document_.mark_saved();
    journal.flush();
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_FALSE(fs::exists(discarded));
    EXPECT_TRUE(journal.recording());
    document_.mark_saved();  // saving again with nothing changed leaves it gone
    journal.flush();
    EXPECT_FALSE(fs::exists(file_));

    AnnotationDocument saved;
    testing::load_blank(saved, kFrames);
    {
        DocumentReload reload(saved);
        for (int frame = 0; frame < kFrames; ++frame)
            reload.sequence()[frame] = document_.sequence()[frame];
        reload.auto_ids() = document_.auto_ids();
    }
    testing::add_box(document_, 4, 5);
    journal.flush();
    const JournalRead read = read_journal(file_);
    ASSERT_TRUE(read.journal) << read.error;
    EXPECT_EQ(read.journal->records, 1u);
    EXPECT_FALSE(read.journal->summary.base_unsaved) << "the base is the content as saved";
    AnnotationDocument replayed;
    testing::load_blank(replayed, kFrames);
    ASSERT_TRUE(replay_journal(*read.journal, replayed).ok);
    testing::expect_same_content(document_, replayed);
    replayed.undo();
    testing::expect_same_content(saved, replayed);
}

// The first change after a save may be a step back over the saved edit: the journal starts
// from the state it leads to, which no file holds.
TEST_F(EditJournalTest, AnUndoRightAfterASaveStartsTheJournalFromWhereItLeads) {
    EditJournal journal(document_, file_, kMedia);
    testing::add_box(document_, 3, 5);
    document_.mark_saved();
    document_.undo();
    journal.flush();
    const JournalRead read = read_journal(file_);
    ASSERT_TRUE(read.journal) << read.error;
    EXPECT_EQ(read.journal->records, 0u);
    EXPECT_TRUE(read.journal->summary.base_unsaved);
    AnnotationDocument replayed;
    testing::load_blank(replayed, kFrames);
    ASSERT_TRUE(replay_journal(*read.journal, replayed).ok);
    testing::expect_same_content(document_, replayed);
    EXPECT_TRUE(replayed.sequence()[3].empty());
}

TEST_F(EditJournalTest, SetAsideAndRemoveStopItUntilItIsRestarted) {
    EditJournal journal(document_, file_, kMedia);
    testing::add_box(document_, 3, 5);
    journal.set_aside();
    testing::add_box(document_, 4, 5);  // not recorded
    journal.flush();
    EXPECT_FALSE(journal.recording());
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(records_in(discarded_journal_path(file_)), 1u);

    journal.restart();
    testing::add_box(document_, 5, 5);
    journal.flush();
    EXPECT_TRUE(journal.recording());
    EXPECT_EQ(records_in(file_), 1u);

    journal.remove();
    testing::add_box(document_, 5, 50);
    journal.flush();
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(testing::file_names(dir_.path()), std::vector<std::string>{"clip.journal.discarded"});

    // A save starts it again, and removing it drops the start the save put off.
    document_.mark_saved();
    EXPECT_TRUE(journal.recording());
    journal.remove();
    EXPECT_FALSE(journal.recording());
    testing::add_box(document_, 5, 60);
    journal.flush();
    EXPECT_TRUE(testing::file_names(dir_.path()).empty());
}

TEST_F(EditJournalTest, AFullDiskIsReportedOnceAndTheDocumentGoesOn) {
    testing::FailingDisk disk;
    disk.fail_with(ENOSPC);
    Problems problems;
    EditJournalOptions options = writing_through(disk.write(), problems);
    EditJournal journal(document_, file_, kMedia, options);
    testing::add_box(document_, 3, 5);
    testing::add_box(document_, 4, 5);
    document_.undo();
    journal.flush();
    testing::add_box(document_, 5, 5);
    journal.flush();

    EXPECT_EQ(problems.messages(),
              std::vector<std::string>{testing::journal_cannot_write("No space left on device")});
    EXPECT_FALSE(journal.recording());
    EXPECT_EQ(document_.history_edits(), 2u);
    EXPECT_EQ(document_.sequence()[5].count(), 1);
    EXPECT_TRUE(document_.sequence()[4].empty());
}

// A journal that starts again (a crop, a load) is written beside the old one and takes its
// place only once it is whole: when the disk fills while it is written, the old journal and
// the work it holds stay as they were.
TEST_F(EditJournalTest, AJournalStartingAgainLeavesTheOldOneWholeUntilItIsWritten) {
    testing::FailingDisk disk;
    Problems problems;
    EditJournalOptions options = writing_through(disk.write(), problems);
    EditJournal journal(document_, file_, kMedia, options);
    testing::add_box(document_, 1, 5);
    testing::add_box(document_, 2, 5);
    journal.flush();
    const std::string before = testing::file_bytes(file_);

    disk.allow_bytes(40);
    journal.restart();
    journal.flush();
    ASSERT_EQ(problems.messages().size(), 1u);
    EXPECT_EQ(testing::file_bytes(file_), before);
    EXPECT_EQ(records_in(file_), 2u);
    EXPECT_FALSE(fs::exists(staging_path(file_)));

    disk.allow_bytes(-1);
    journal.restart();
    journal.flush();
    EXPECT_TRUE(journal.recording());
    EXPECT_EQ(records_in(file_), 0u);
    EXPECT_FALSE(fs::exists(staging_path(file_)));
}

TEST_F(EditJournalTest, AFailedWriteStopsTheJournalUntilTheNextRestartTriesAgain) {
    for (const int error : {EIO, ENOSPC, EDQUOT}) {
        SCOPED_TRACE(std::strerror(error));
        testing::load_annotated(document_, kFrames);
        testing::FailingDisk disk;
        Problems problems;
        EditJournalOptions options = writing_through(disk.write(), problems);
        EditJournal journal(document_, file_, kMedia, options);
        testing::add_box(document_, 1, 5);
        journal.flush();
        disk.fail_with(error);
        testing::add_box(document_, 2, 5);
        testing::add_box(document_, 3, 5);
        journal.flush();
        EXPECT_FALSE(journal.recording());
        EXPECT_EQ(problems.messages(),
                  std::vector<std::string>{testing::journal_cannot_write(std::strerror(error))});

        disk.fail_with(0);
        document_.mark_saved();  // a save restarts the journal
        testing::add_box(document_, 4, 5);
        journal.flush();
        EXPECT_TRUE(journal.recording());
        EXPECT_EQ(records_in(file_), 1u);

        disk.fail_with(error);  // a new failure is a new report
        testing::add_box(document_, 5, 5);
        journal.flush();
        EXPECT_EQ(problems.messages().size(), 2u);
    }
}

TEST_F(EditJournalTest, ADiskFillingInsideARecordLeavesTheRecordsBeforeIt) {
    testing::FailingDisk disk;
    Problems problems;
    EditJournalOptions options = writing_through(disk.write(), problems);
    EditJournal journal(document_, file_, kMedia, options);
    testing::add_box(document_, 1, 5);
    testing::add_box(document_, 2, 5);
    journal.flush();
    disk.allow_bytes(30);
    testing::add_box(document_, 3, 5);
    journal.flush();
    ASSERT_EQ(problems.messages().size(), 1u);
    EXPECT_GT(fs::file_size(file_), 0u);
    EXPECT_EQ(records_in(file_), 2u);
}

TEST_F(EditJournalTest, AnOverflowingQueueStopsTheJournalWithoutWaitingForTheDisk) {
    testing::StuckDisk disk;
    Problems problems;
    EditJournalOptions options = writing_through(disk.write(), problems);
    options.writer.queue_capacity = 1;  // one record waits at most
    EditJournal journal(document_, file_, kMedia, options);
    disk.wait_until_entered();  // the writer holds the base
    testing::add_box(document_, 1, 5);
    testing::add_box(document_, 2, 5);  // overflows
    testing::add_box(document_, 3, 5);
    EXPECT_FALSE(journal.recording());
    EXPECT_EQ(problems.messages(),
              std::vector<std::string>{testing::journal_cannot_write("the disk does not keep up")});
    EXPECT_EQ(problems.threads(), std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(document_.history_edits(), 3u);

    disk.release();
    journal.flush();
    EXPECT_EQ(records_in(file_), 1u) << "what was queued before the overflow is kept";
}

TEST_F(EditJournalTest, UnsyncedRecordsAreSyncedByTheTimerWithoutAnotherRecord) {
    EditJournalOptions options;
    options.writer.sync_interval = std::chrono::milliseconds(50);
    EditJournal journal(document_, file_, kMedia, options);
    journal.flush();
    testing::add_box(document_, 1, 5);
    const std::uint64_t last = journal.last_record();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (journal.synced_record() < last && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(journal.synced_record(), last);
}

TEST_F(EditJournalTest, RecordsWaitForTheSyncIntervalButReachTheFileAtOnce) {
    EditJournalOptions options;
    options.writer.sync_interval = std::chrono::hours(1);
    EditJournal journal(document_, file_, kMedia, options);
    journal.flush();
    const std::uint64_t synced = journal.synced_record();
    testing::add_box(document_, 1, 5);
    const std::uint64_t last = journal.last_record();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (records_in(file_) < 1 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(records_in(file_), 1u);
    EXPECT_EQ(journal.synced_record(), synced);
    journal.flush();
    EXPECT_GE(journal.synced_record(), last);
}

}  // namespace
}  // namespace velmora
