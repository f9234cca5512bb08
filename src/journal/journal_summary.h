#pragma once

#include <optional>
#include <string>

#include "journal/journal_record.h"

namespace velmora {

// What a journal left behind holds, for the question whether to replay it.
struct JournalSummary {
    // The records after the base that are in effect (before any cut-short or damaged end).
    int edit_records = 0;
    int undo_records = 0;
    int redo_records = 0;
    // Edits in effect at the end: edit records less those undone and not redone.
    int edits_in_effect = 0;
    JournalClock::time_point base_time;
    // The time of the latest edit record; none when there is none.
    std::optional<JournalClock::time_point> last_edit_time;
    // The base itself matched no saved file.
    bool base_unsaved = false;

    // Whether replaying gives anything that is not saved already.
    bool has_changes() const {
        return edit_records > 0 || undo_records > 0 || redo_records > 0 || base_unsaved;
    }
};

// The parts of a description, for a question to put them in: the edit records, and the local
// time ("14:05") of the latest, or of the base when there is none.
struct JournalDescription {
    int edits = 0;
    std::string last_time;
};
JournalDescription journal_description(const JournalSummary& summary);

// "12 edits, last at 14:05" in local time ("1 edit, ..."); "no edits" without edit records.
std::string describe_journal(const JournalSummary& summary);

}  // namespace velmora
