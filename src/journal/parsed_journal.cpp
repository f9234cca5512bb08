#include "journal/parsed_journal.h"

#include "journal/journal_file_reader.h"
#include "journal/journal_history.h"

namespace velmora {

namespace {

// Adds a record to the summary when it is one the journal can hold here; false when it ends
// the journal (it does not decode, or undoes what there is no edit for).
bool take_record(const JournalFileReader::Record& record, std::uint32_t frame_count,
                 JournalHistory& history, JournalSummary& summary) {
    switch (record.type) {
        case RecordType::Base:
            return false;
        case RecordType::Edit: {
            const std::optional<EditRecord> edit = decode_edit_record(record.payload, frame_count);
            if (!edit) return false;
            history.edit(true);
            ++summary.edit_records;
            summary.last_edit_time = edit->time;
            return true;
        }
        case RecordType::Undo:
        case RecordType::Redo: {
            const std::optional<StepRecord> step =
                decode_step_record(record.type, record.payload, frame_count);
            if (!step) return false;
            if (step->step == HistoryStep::Undo) {
                if (!history.undo()) return false;
                ++summary.undo_records;
            } else {
                if (!history.redo()) return false;
                ++summary.redo_records;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

JournalRead read_journal(const std::filesystem::path& path) {
    JournalRead result;
    JournalFileReader reader(path);
    if (reader.failure() == JournalFileReader::Failure::CannotOpen) {
        std::error_code ignored;
        const bool missing = !std::filesystem::exists(path, ignored);
        result.failure = missing ? JournalReadFailure::Missing : JournalReadFailure::CannotOpen;
        result.error = reader.error();
        return result;
    }
    if (reader.failure() == JournalFileReader::Failure::Damaged) {
        result.failure = JournalReadFailure::Damaged;
        result.error = reader.error();
        return result;
    }
    ParsedJournal journal;
    journal.path = path;
    if (reader.ok()) {
        journal.header = reader.header();
        const std::uint32_t frame_count = journal.header.frame_count;
        const auto first = reader.next();
        std::optional<BaseRecord> base;
        if (first && first->type == RecordType::Base)
            base = decode_base_record(first->payload, frame_count);
        if (base) {
            journal.has_base = true;
            journal.length = reader.offset();
            journal.summary.base_time = base->time;
            journal.summary.base_unsaved = base->unsaved;
            JournalHistory history;
            while (const auto record = reader.next()) {
                if (!take_record(*record, frame_count, history, journal.summary)) break;
                ++journal.records;
                journal.length = reader.offset();
            }
            journal.summary.edits_in_effect = static_cast<int>(history.edits_in_effect());
        }
    }
    result.journal = std::move(journal);
    return result;
}

}  // namespace velmora
