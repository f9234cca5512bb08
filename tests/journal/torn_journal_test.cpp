#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "journal/edit_journal.h"
#include "journal/journal_replay.h"
#include "journal/parsed_journal.h"
#include "journal_test_support.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

constexpr int kFrames = 8;

struct LastRecord {
    const char* name;
    std::function<void(AnnotationDocument&)> act;
};

// A session whose journal is complete up to its last record; that record is then cut or
// damaged, and the journal must replay to the state before it.
class TornJournalTest : public ::testing::TestWithParam<LastRecord> {
  protected:
    void SetUp() override {
        AnnotationDocument document;
        testing::load_annotated(document, kFrames);
        EditJournal journal(document, file_, {"/media/clip.avi", 1000});
        testing::add_box(document, 3, 4);
        testing::move_first_box(document, 1, 30);
        document.undo();
        document.redo();
        testing::relabel_first_box(document, 2, "bus");
        testing::clear_frames(document, 1, 2);
        document.undo();
        testing::add_box(document, 5, 7);
        document.undo();
        journal.flush();
        before_last_ = testing::content_of(document);
        counters_before_last_ = document.auto_ids();
        last_start_ = std::filesystem::file_size(file_);
        GetParam().act(document);
        journal.flush();
        bytes_ = testing::file_bytes(file_);
        ASSERT_GT(bytes_.size(), last_start_);
        const JournalRead whole = read_journal(file_);
        ASSERT_TRUE(whole.journal);
        records_ = whole.journal->records;
        ASSERT_EQ(records_, 10u);
    }

    // Reads and replays `bytes` as the journal; expects the state before the last record.
    void expect_state_before_last(const std::string& bytes) {
        const std::filesystem::path copy = dir_.path() / "copy.journal";
        testing::write_bytes(copy, bytes);
        const JournalRead read = read_journal(copy);
        ASSERT_TRUE(read.journal) << read.error;
        EXPECT_EQ(read.journal->records, records_ - 1);
        AnnotationDocument replayed;
        testing::load_blank(replayed, kFrames);
        const JournalReplay replay = replay_journal(*read.journal, replayed);
        ASSERT_TRUE(replay.ok) << replay.error;
        EXPECT_EQ(testing::content_of(replayed), before_last_);
        EXPECT_EQ(replayed.auto_ids(), counters_before_last_);
    }

    testing::TempDir dir_;
    std::filesystem::path file_ = dir_.path() / "clip.journal";
    std::vector<FrameGt> before_last_;
    AutoIdTable counters_before_last_;
    std::size_t last_start_ = 0;
    std::size_t records_ = 0;
    std::string bytes_;
};

TEST_P(TornJournalTest, CutAtAnyByteOfTheLastRecordReplaysTheStateBeforeIt) {
    for (std::size_t cut = last_start_; cut < bytes_.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        expect_state_before_last(bytes_.substr(0, cut));
        if (HasFatalFailure()) return;
    }
}

TEST_P(TornJournalTest, AnyDamagedByteOfTheLastRecordReplaysTheStateBeforeIt) {
    for (std::size_t at = last_start_; at < bytes_.size(); ++at) {
        SCOPED_TRACE("damage at " + std::to_string(at));
        std::string damaged = bytes_;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x24);
        expect_state_before_last(damaged);
        if (HasFatalFailure()) return;
    }
}

// A file system may leave zeros after the last write when the program dies.
TEST_P(TornJournalTest, ZerosAfterTheLastRecordAreNoRecord) {
    const std::filesystem::path copy = dir_.path() / "copy.journal";
    testing::write_bytes(copy, bytes_ + std::string(4096, '\0'));
    const JournalRead read = read_journal(copy);
    ASSERT_TRUE(read.journal);
    EXPECT_EQ(read.journal->records, records_);
}

INSTANTIATE_TEST_SUITE_P(
    LastRecords, TornJournalTest,
    ::testing::Values(LastRecord{"Edit", [](AnnotationDocument& d) { testing::add_box(d, 6, 2); }},
                      LastRecord{"Undo", [](AnnotationDocument& d) { d.undo(); }},
                      LastRecord{"Redo", [](AnnotationDocument& d) { d.redo(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A journal that died being started holds nothing, wherever it was cut.
TEST(StartedJournalTest, CutInsideTheHeaderOrBaseHoldsNothing) {
    testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "clip.journal";
    AnnotationDocument document;
    testing::load_annotated(document, 4);
    { EditJournal journal(document, file, {"/media/clip.avi", 1000}); }
    const std::string bytes = testing::file_bytes(file);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        testing::write_bytes(file, bytes.substr(0, cut));
        const JournalRead read = read_journal(file);
        ASSERT_TRUE(read.journal) << read.error;
        EXPECT_FALSE(read.journal->has_base);
    }
    testing::write_bytes(file, bytes);
    const JournalRead whole = read_journal(file);
    ASSERT_TRUE(whole.journal);
    EXPECT_TRUE(whole.journal->has_base);
}

}  // namespace
}  // namespace velmora
