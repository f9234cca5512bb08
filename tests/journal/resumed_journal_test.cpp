#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "journal/edit_journal.h"
#include "journal/journal_replay.h"
#include "journal/parsed_journal.h"
#include "journal_test_support.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using std::chrono::minutes;

constexpr int kFrames = 6;
const MediaIdentity kMedia{"/media/clip.avi", 4096};
const JournalClock::time_point kStart = JournalClock::from_time_t(1718114700);

class ResumedJournalTest : public ::testing::Test {
  protected:
    EditJournalOptions options() {
        EditJournalOptions options;
        options.clock = [this] { return now_; };
        return options;
    }

    JournalRead read() const { return read_journal(file_); }

    testing::TempDir dir_;
    fs::path file_ = dir_.path() / "clip.journal";
    JournalClock::time_point now_ = kStart;
};

// A session that died, was replayed, went on and died again: the file holds both sessions, so
// the second replay gives all of the work, the history across both and the time of the last
// edit. The first session died inside a record, whose bytes the second one cut off.
TEST_F(ResumedJournalTest, AReplayedJournalGoesOnInItsFileThroughASecondCrash) {
    AnnotationDocument first;
    testing::load_annotated(first, kFrames);
    {
        EditJournal journal(first, file_, kMedia, options());
        testing::add_box(first, 3, 10);
        now_ += minutes(1);
        testing::add_box(first, 4, 20);
        now_ += minutes(1);
        testing::move_first_box(first, 1, 30);
    }
    testing::write_bytes(file_, testing::file_bytes(file_) + std::string("VREC\x40\0\0\0\x02", 9));

    const JournalRead left = read();
    ASSERT_TRUE(left.journal) << left.error;
    ASSERT_EQ(left.journal->records, 3u);
    EXPECT_LT(left.journal->length, fs::file_size(file_));
    AnnotationDocument second;
    testing::load_blank(second, kFrames);
    const JournalReplay replay = replay_journal(*left.journal, second);
    ASSERT_TRUE(replay.ok) << replay.error;
    {
        EditJournal journal(second, *left.journal, replay, options());
        now_ += minutes(10);
        testing::add_box(second, 5, 40);
        now_ += minutes(1);
        second.undo();  // the box of this session
        second.undo();  // the move of the first session
        journal.flush();
        EXPECT_TRUE(journal.recording());
    }

    const JournalRead again = read();
    ASSERT_TRUE(again.journal) << again.error;
    EXPECT_EQ(again.journal->records, 6u) << "the torn record of the first session was cut off";
    EXPECT_EQ(again.journal->length, fs::file_size(file_));
    const JournalSummary& summary = again.journal->summary;
    EXPECT_EQ(summary.edit_records, 4);
    EXPECT_EQ(summary.undo_records, 2);
    EXPECT_EQ(summary.base_time, kStart);
    EXPECT_EQ(summary.last_edit_time, kStart + minutes(12));

    AnnotationDocument third;
    testing::load_blank(third, kFrames);
    const JournalReplay second_replay = replay_journal(*again.journal, third);
    ASSERT_TRUE(second_replay.ok) << second_replay.error;
    testing::expect_same_content(second, third);
    // The history runs through both sessions: redo makes the first session's move again.
    ASSERT_TRUE(third.redo());
    ASSERT_TRUE(second.redo());
    testing::expect_same_content(second, third);
    EXPECT_EQ(third.sequence()[1].box(0).x, 30);
    for (int undo = 0; undo < 3; ++undo) {
        ASSERT_TRUE(third.undo());
        ASSERT_TRUE(second.undo());
    }
    testing::expect_same_content(second, third);
    EXPECT_FALSE(third.can_undo());
}

TEST_F(ResumedJournalTest, AJournalGoneBeforeItCouldGoOnIsReportedAndTheWorkGoesOn) {
    AnnotationDocument first;
    testing::load_annotated(first, kFrames);
    {
        EditJournal journal(first, file_, kMedia);
        testing::add_box(first, 3, 10);
    }
    const JournalRead left = read();
    ASSERT_TRUE(left.journal) << left.error;
    AnnotationDocument second;
    testing::load_blank(second, kFrames);
    const JournalReplay replay = replay_journal(*left.journal, second);
    ASSERT_TRUE(replay.ok) << replay.error;
    fs::remove(file_);

    std::vector<std::string> problems;
    EditJournalOptions failing = options();
    failing.writer.on_problem = [&](const std::string& message) { problems.push_back(message); };
    EditJournal journal(second, *left.journal, replay, failing);
    journal.flush();
    testing::add_box(second, 4, 10);
    journal.flush();
    EXPECT_EQ(problems, std::vector<std::string>{"The edit journal cannot be written (No such file "
                                                 "or directory): edits since the last save are "
                                                 "only in memory."});
    EXPECT_FALSE(journal.recording());
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(second.sequence()[4].count(), 1);

    // A save starts it again in a file of its own.
    second.mark_saved();
    testing::add_box(second, 5, 10);
    journal.flush();
    const JournalRead restarted = read();
    ASSERT_TRUE(restarted.journal) << restarted.error;
    EXPECT_EQ(restarted.journal->records, 1u);
}

}  // namespace
}  // namespace velmora
