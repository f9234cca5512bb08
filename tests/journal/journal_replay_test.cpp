#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "annotation/document_edit.h"
#include "journal/edit_journal.h"
#include "journal/journal_replay.h"
#include "journal/parsed_journal.h"
#include "journal_test_support.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::content_of;

constexpr int kFrames = 10;
const MediaIdentity kMedia{"/media/clip.avi", 4096};

class JournalReplayTest : public ::testing::Test {
  protected:
    ParsedJournal read() {
        JournalRead read = read_journal(file_);
        EXPECT_TRUE(read.journal) << read.error;
        return read.journal.value_or(ParsedJournal());
    }

    // Replays the journal into a fresh document of `frames` frames.
    JournalReplay replay(AnnotationDocument& replayed, int frames = kFrames) {
        testing::load_blank(replayed, frames);
        return replay_journal(read(), replayed);
    }

    // Undoes both documents to the start of the replayed history, then redoes them to the end,
    // comparing every state on the way.
    void expect_same_history(AnnotationDocument& original, AnnotationDocument& replayed) {
        int steps = 0;
        while (replayed.can_undo()) {
            ASSERT_TRUE(original.can_undo());
            EXPECT_EQ(replayed.undo(), original.undo());
            ++steps;
            SCOPED_TRACE("after undo " + std::to_string(steps));
            testing::expect_same_content(original, replayed);
        }
        while (replayed.can_redo()) {
            ASSERT_TRUE(original.can_redo());
            EXPECT_EQ(replayed.redo(), original.redo());
            SCOPED_TRACE("after a redo");
            testing::expect_same_content(original, replayed);
        }
        EXPECT_FALSE(original.can_redo());
    }

    testing::TempDir dir_;
    std::filesystem::path file_ = dir_.path() / "clip.journal";
};

TEST_F(JournalReplayTest, GivesTheSameContentAndTheSameHistory) {
    AnnotationDocument original;
    testing::load_annotated(original, kFrames);
    EditJournal journal(original, file_, kMedia);
    testing::add_box(original, 4, 10);
    testing::add_box(original, 4, 40);
    testing::move_first_box(original, 1, 25);
    testing::relabel_first_box(original, 2, "truck");
    testing::clear_frames(original, 1, 4);
    original.undo();
    original.undo();
    original.redo();
    testing::add_box(original, 7, 3);  // drops the undone clear
    original.undo();
    journal.flush();

    AnnotationDocument replayed;
    const JournalReplay replay = this->replay(replayed);
    ASSERT_TRUE(replay.ok) << replay.error;
    EXPECT_EQ(replay.edits, 6);
    EXPECT_EQ(replay.steps, 4);
    testing::expect_same_content(original, replayed);
    EXPECT_EQ(replayed.history_edits(), 5u);
    ASSERT_NE(replayed.next_undo(), nullptr);
    EXPECT_EQ(replayed.next_undo()->kind(), EditKind::Relabel);
    ASSERT_NE(replayed.next_redo(), nullptr);
    EXPECT_EQ(replayed.next_redo()->kind(), EditKind::AddBox);
    expect_same_history(original, replayed);
}

// The replayed content is not saved anywhere: the edited frames must be written by the next
// save, the others match the files as the base did.
TEST_F(JournalReplayTest, LeavesTheDocumentUnsavedWithTheEditedFramesDirty) {
    AnnotationDocument original;
    testing::load_annotated(original, kFrames);
    EditJournal journal(original, file_, kMedia);
    testing::add_box(original, 4, 10);
    testing::add_box(original, 6, 10);
    original.undo();
    journal.flush();

    AnnotationDocument replayed;
    ASSERT_TRUE(replay(replayed).ok);
    EXPECT_TRUE(replayed.unsaved());
    EXPECT_TRUE(replayed.sequence()[4].dirty());
    EXPECT_TRUE(replayed.sequence()[6].dirty()) << "undone after the save it was never in";
    EXPECT_FALSE(replayed.sequence()[1].dirty());
    EXPECT_EQ(replayed.sequence()[1].width, 640);
    replayed.undo();
    EXPECT_TRUE(replayed.unsaved());
}

// After a save the journal starts again from the saved content; stepping over edits from
// before it starts it again from where the step leads.
TEST_F(JournalReplayTest, StepsBackPastASaveAreKeptAsTheirStates) {
    AnnotationDocument original;
    testing::load_annotated(original, kFrames);
    EditJournal journal(original, file_, kMedia);
    testing::add_box(original, 3, 10);
    testing::clear_frames(original, 1, 2);
    original.mark_saved();
    original.undo();
    original.undo();
    original.redo();
    testing::add_box(original, 5, 1);
    original.undo();
    journal.flush();

    AnnotationDocument replayed;
    const JournalReplay replay = this->replay(replayed);
    ASSERT_TRUE(replay.ok) << replay.error;
    testing::expect_same_content(original, replayed);
    // The replayed history starts where the last step past the save led.
    EXPECT_EQ(replay.edits, 1);
    EXPECT_EQ(replay.steps, 1);
    // The saved files have frames 1 and 2 cleared: the next save must write them again.
    EXPECT_TRUE(replayed.sequence()[1].dirty());
    EXPECT_TRUE(replayed.sequence()[2].dirty());
    replayed.redo();
    original.redo();
    testing::expect_same_content(original, replayed);
}

// An edit that changed only a tracker slot or a modified mark is no edit once those are gone;
// its undo must not take back the edit before it.
TEST_F(JournalReplayTest, AnEditThatChangesNothingHereKeepsTheStepsInLine) {
    AnnotationDocument original;
    testing::load_annotated(original, kFrames);
    EditJournal journal(original, file_, kMedia);
    testing::add_box(original, 4, 10);
    {
        DocumentEdit edit(original, EditKind::MoveBox, 4);
        const GtBox box = edit.frame(4).box(0);
        edit.frame(4).set_rect(0, {box.x, box.y, box.w, box.h}, true);  // marks it modified only
    }
    ASSERT_EQ(original.history_edits(), 2u);
    original.undo();
    testing::add_box(original, 4, 50);
    original.undo();
    journal.flush();

    AnnotationDocument replayed;
    ASSERT_TRUE(replay(replayed).ok);
    testing::expect_same_content(original, replayed);
    replayed.undo();
    original.undo();
    testing::expect_same_content(original, replayed);
    EXPECT_TRUE(replayed.sequence()[4].empty());
}

TEST_F(JournalReplayTest, RefusesADocumentOfAnotherLengthAndLeavesItAsItWas) {
    AnnotationDocument original;
    testing::load_annotated(original, kFrames);
    {
        EditJournal journal(original, file_, kMedia);
        testing::add_box(original, 4, 10);
    }
    AnnotationDocument other;
    testing::load_annotated(other, kFrames + 1);
    const std::vector<FrameGt> before = content_of(other);
    const JournalReplay replay = replay_journal(read(), other);
    EXPECT_FALSE(replay.ok);
    EXPECT_EQ(replay.error, "The edit journal was written for 10 frames; the media has 11.");
    EXPECT_EQ(content_of(other), before);
    EXPECT_FALSE(other.unsaved());
}

TEST_F(JournalReplayTest, SaysSoWhenTheFileChangedSinceItWasRead) {
    AnnotationDocument original;
    testing::load_annotated(original, kFrames);
    {
        EditJournal journal(original, file_, kMedia);
        testing::add_box(original, 4, 10);
        testing::add_box(original, 5, 10);
    }
    const ParsedJournal parsed = read();
    const std::string bytes = testing::file_bytes(file_);
    testing::write_bytes(file_, bytes.substr(0, bytes.size() - 3));

    AnnotationDocument replayed;
    testing::load_blank(replayed, kFrames);
    const JournalReplay replay = replay_journal(parsed, replayed);
    EXPECT_FALSE(replay.ok);
    EXPECT_EQ(replay.edits, 1);
    EXPECT_EQ(replay.error,
              "The edit journal changed since it was read; 1 of its 2 records were replayed.");
}

}  // namespace
}  // namespace velmora
