#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "journal/edit_journal.h"
#include "journal/journal_summary.h"
#include "journal/parsed_journal.h"
#include "journal_test_support.h"
#include "support/temp_dir.h"
#include "support/utc_time.h"

namespace velmora {
namespace {

using std::chrono::minutes;

// 2024-06-11 14:05 UTC, and a clock the test moves on by hand.
const JournalClock::time_point kStart = JournalClock::from_time_t(1718114700);

TEST(JournalSummaryTest, CountsTheRecordsAndKeepsTheTimeOfTheLastEdit) {
    testing::UtcTime utc;
    testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "clip.journal";
    AnnotationDocument document;
    testing::load_annotated(document, 5);
    JournalClock::time_point now = kStart;
    EditJournalOptions options;
    options.clock = [&] { return now; };
    {
        EditJournal journal(document, file, {"/media/clip.avi", 1}, options);
        now += minutes(3);
        testing::add_box(document, 3, 1);
        now += minutes(4);
        testing::add_box(document, 4, 1);
        now += minutes(5);
        testing::move_first_box(document, 1, 9);
        now += minutes(6);
        document.undo();  // a step is no edit: the last edit stays 14:17
        now += minutes(1);
        document.undo();
        document.redo();
    }
    const JournalRead read = read_journal(file);
    ASSERT_TRUE(read.journal);
    const JournalSummary& summary = read.journal->summary;
    EXPECT_EQ(summary.edit_records, 3);
    EXPECT_EQ(summary.undo_records, 2);
    EXPECT_EQ(summary.redo_records, 1);
    EXPECT_EQ(summary.edits_in_effect, 2);
    EXPECT_EQ(summary.base_time, kStart);
    EXPECT_EQ(summary.last_edit_time, kStart + minutes(12));
    EXPECT_FALSE(summary.base_unsaved);
    EXPECT_TRUE(summary.has_changes());
    EXPECT_EQ(describe_journal(summary), "3 edits, last at 14:17");
    const JournalDescription parts = journal_description(summary);
    EXPECT_EQ(parts.edits, 3);
    EXPECT_EQ(parts.last_time, "14:17");
}

TEST(JournalSummaryTest, DescribesOneEditAndNone) {
    testing::UtcTime utc;
    JournalSummary summary;
    EXPECT_EQ(describe_journal(summary), "no edits");
    EXPECT_FALSE(summary.has_changes());
    summary.edit_records = 1;
    summary.last_edit_time = kStart + minutes(55);
    EXPECT_EQ(describe_journal(summary), "1 edit, last at 15:00");
    EXPECT_EQ(journal_description(summary).last_time, "15:00");
    summary.edit_records = 0;
    summary.last_edit_time.reset();
    summary.base_time = kStart + minutes(70);
    summary.base_unsaved = true;
    EXPECT_TRUE(summary.has_changes()) << "a base no file holds is work to recover";
    const JournalDescription parts = journal_description(summary);
    EXPECT_EQ(parts.edits, 0);
    EXPECT_EQ(parts.last_time, "15:15") << "without edits, the time of the base";
}

}  // namespace
}  // namespace velmora
