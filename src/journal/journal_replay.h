#pragma once

#include <string>

#include "annotation/annotation_document.h"
#include "journal/journal_history.h"
#include "journal/parsed_journal.h"

namespace velmora {

struct JournalReplay {
    bool ok = false;
    std::string error;
    // Edit records replayed as edits, and undo / redo records replayed as steps.
    int edits = 0;
    int steps = 0;
    // The shape of the history the replay built above the base, for a journal that goes on
    // from the replayed one.
    JournalHistory history;
};

// Puts what `journal` holds into `document`, whose media the journal must belong to: the base
// content through a DocumentReload, then each edit record as one DocumentEdit of its kind that
// sets exactly the recorded frames (marked dirty) and counters, and each undo or redo record
// as a step of the document's history. The document ends up with the content the journal's
// writer had and the same history above the base, and unsaved.
//
// Refused, with the document untouched, when the frame counts differ or the journal has no
// base. Should the file no longer hold what `journal` says (it changed since it was read), the
// replay stops there with an error, and the document holds the records before.
JournalReplay replay_journal(const ParsedJournal& journal, AnnotationDocument& document);

}  // namespace velmora
