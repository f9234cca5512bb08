#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "journal/edit_journal.h"
#include "journal/journal_location.h"
#include "journal/journal_replay.h"
#include "journal/left_journal.h"
#include "journal_test_support.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 5;

class LeftJournalTest : public ::testing::Test {
  protected:
    // A session on `media` that made `edits` edits and died.
    void leave_journal(const MediaIdentity& media, int edits) {
        AnnotationDocument document;
        testing::load_annotated(document, kFrames);
        EditJournal journal(document, journal_path(dir_.path(), media.path), media);
        for (int i = 0; i < edits; ++i)
            testing::add_box(document, 3, 10 * i);
    }

    testing::TempDir dir_;
    const MediaIdentity media_{"/media/clip.avi", 4096};
    const fs::path file_ = journal_path(dir_.path(), media_.path);
};

TEST_F(LeftJournalTest, FindsUnsavedWorkOfTheSameMediaAndReplaysIt) {
    leave_journal(media_, 3);
    const LeftJournal left = find_left_journal(dir_.path(), media_);
    ASSERT_EQ(left.state, LeftJournal::State::Found) << left.message;
    EXPECT_EQ(left.path, file_);
    ASSERT_TRUE(left.journal);
    EXPECT_EQ(left.journal->summary.edit_records, 3);
    AnnotationDocument document;
    testing::load_blank(document, kFrames);
    ASSERT_TRUE(replay_journal(*left.journal, document).ok);
    EXPECT_EQ(document.sequence()[3].count(), 3);
}

TEST_F(LeftJournalTest, NothingToRecoverIsNone) {
    EXPECT_EQ(find_left_journal(dir_.path(), media_).state, LeftJournal::State::None);
    leave_journal(media_, 0);
    EXPECT_EQ(find_left_journal(dir_.path(), media_).state, LeftJournal::State::None);
    testing::write_bytes(file_, "");  // died being started
    EXPECT_EQ(find_left_journal(dir_.path(), media_).state, LeftJournal::State::None);
    EXPECT_TRUE(fs::exists(file_)) << "the next start replaces it";
}

TEST_F(LeftJournalTest, AJournalForAFileOfAnotherSizeIsRefusedAndKeptAside) {
    leave_journal({media_.path, media_.size + 1}, 2);
    const LeftJournal left = find_left_journal(dir_.path(), media_);
    EXPECT_EQ(left.state, LeftJournal::State::Refused);
    EXPECT_EQ(left.message,
              "The edit journal of /media/clip.avi was written for a file of "
              "another size; it was kept aside as " +
                  discarded_journal_path(file_).string() + ".");
    EXPECT_FALSE(fs::exists(file_));
    const JournalRead aside = read_journal(discarded_journal_path(file_));
    ASSERT_TRUE(aside.journal);
    EXPECT_EQ(aside.journal->summary.edit_records, 2);
}

TEST_F(LeftJournalTest, AFileThatIsNoJournalIsRefusedAndKeptAside) {
    testing::write_bytes(file_, "GIF89a, say");
    const LeftJournal left = find_left_journal(dir_.path(), media_);
    EXPECT_EQ(left.state, LeftJournal::State::Refused);
    EXPECT_EQ(left.message,
              "The edit journal of /media/clip.avi cannot be read (not an edit "
              "journal); it was kept aside as " +
                  discarded_journal_path(file_).string() + ".");
    EXPECT_EQ(testing::file_bytes(discarded_journal_path(file_)), "GIF89a, say");
}

// Two paths whose names collide share a file; the journal of the other one is left alone.
TEST_F(LeftJournalTest, AJournalOfAnotherPathUnderTheSameNameIsNotThisMedias) {
    leave_journal({"/elsewhere/clip.avi", 4096}, 2);
    fs::rename(journal_path(dir_.path(), "/elsewhere/clip.avi"), file_);
    EXPECT_EQ(find_left_journal(dir_.path(), media_).state, LeftJournal::State::None);
    EXPECT_TRUE(fs::exists(file_));
}

TEST_F(LeftJournalTest, SettingAsideReplacesAnOlderDiscardedJournal) {
    testing::write_bytes(discarded_journal_path(file_), "older");
    leave_journal(media_, 1);
    std::string error;
    ASSERT_TRUE(set_journal_aside(file_, error)) << error;
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_NE(testing::file_bytes(discarded_journal_path(file_)), "older");
    EXPECT_TRUE(set_journal_aside(file_, error)) << "nothing to set aside is no error";

    ASSERT_TRUE(remove_journal(discarded_journal_path(file_), error));
    EXPECT_TRUE(testing::file_names(dir_.path()).empty());
    EXPECT_TRUE(remove_journal(file_, error));
}

}  // namespace
}  // namespace velmora
