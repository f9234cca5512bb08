#include "journal/journal_replay.h"

#include <utility>

#include "annotation/document_edit.h"
#include "annotation/document_listener.h"
#include "journal/journal_file_reader.h"
#include "journal/journal_history.h"
#include "journal/journal_record.h"

namespace velmora {

namespace {

// Whether an edit reached the document's history: an edit whose frames come out the same as
// before records nothing.
class RecordedEdits : public DocumentListener {
  public:
    explicit RecordedEdits(AnnotationDocument& document) : document_(document) {
        document_.add_listener(*this);
    }
    ~RecordedEdits() override { document_.remove_listener(*this); }
    RecordedEdits(const RecordedEdits&) = delete;
    RecordedEdits& operator=(const RecordedEdits&) = delete;

    void edit_recorded(const AnnotationDocument&, const EditCommand&) override { ++count_; }
    int count() const { return count_; }

  private:
    AnnotationDocument& document_;
    int count_ = 0;
};

void put_base(BaseRecord base, AnnotationDocument& document) {
    DocumentReload reload(document);
    GtSequence& sequence = reload.sequence();
    const int frame_count = sequence.size();
    sequence.clear();
    sequence.resize(frame_count);
    for (FrameVersion& version : base.frames)
        sequence[version.frame] = std::move(version.gt);
    reload.auto_ids() = std::move(base.auto_ids);
    reload.selection().clear();
    reload.mark_unsaved();
}

// True when the edit made a step of the document's history.
bool replay_edit(EditRecord edit, AnnotationDocument& document, const RecordedEdits& recorded) {
    const int before = recorded.count();
    {
        DocumentEdit replayed(document, edit.kind, edit.frame);
        for (FrameVersion& version : edit.frames) {
            FrameGt& frame = replayed.frame(version.frame);
            frame = std::move(version.gt);
            frame.mark_dirty();
        }
        if (edit.auto_ids) replayed.auto_ids() = std::move(*edit.auto_ids);
    }
    return recorded.count() != before;
}

// Steps the document's history the way the record says; false when the history has no such
// step (the file is not what was read).
bool replay_step(const StepRecord& step, AnnotationDocument& document, JournalHistory& history) {
    const std::optional<bool> made_a_step =
        step.step == HistoryStep::Undo ? history.undo() : history.redo();
    if (!made_a_step) return false;
    if (!*made_a_step) return true;  // the edit changed nothing here, so neither does its step
    const EditCommand* command =
        step.step == HistoryStep::Undo ? document.next_undo() : document.next_redo();
    if (command == nullptr || command->frame() != step.frame) return false;
    if (step.step == HistoryStep::Undo) {
        document.undo();
    } else {
        document.redo();
    }
    return true;
}

JournalReplay refused(std::string error) {
    JournalReplay result;
    result.error = std::move(error);
    return result;
}

}  // namespace

JournalReplay replay_journal(const ParsedJournal& journal, AnnotationDocument& document) {
    const std::uint32_t frame_count = journal.header.frame_count;
    if (static_cast<std::uint64_t>(document.sequence().size()) != frame_count) {
        return refused("The edit journal was written for " + std::to_string(frame_count) +
                       " frames; the media has " + std::to_string(document.sequence().size()) +
                       ".");
    }
    if (!journal.has_base) return refused("The edit journal holds no annotation.");
    JournalFileReader reader(journal.path);
    if (!reader.ok() || !(reader.header() == journal.header))
        return refused("The edit journal changed since it was read.");
    const auto first = reader.next();
    std::optional<BaseRecord> base;
    if (first && first->type == RecordType::Base)
        base = decode_base_record(first->payload, frame_count);
    if (!base) return refused("The edit journal changed since it was read.");
    put_base(std::move(*base), document);

    JournalReplay result;
    RecordedEdits recorded(document);
    JournalHistory history;
    for (std::size_t i = 0; i < journal.records; ++i) {
        const auto record = reader.next();
        bool replayed = false;
        if (record && record->type == RecordType::Edit) {
            if (std::optional<EditRecord> edit = decode_edit_record(record->payload, frame_count)) {
                history.edit(replay_edit(std::move(*edit), document, recorded));
                ++result.edits;
                replayed = true;
            }
        } else if (record) {
            const std::optional<StepRecord> step =
                decode_step_record(record->type, record->payload, frame_count);
            if (step && replay_step(*step, document, history)) {
                ++result.steps;
                replayed = true;
            }
        }
        if (!replayed) {
            result.error = "The edit journal changed since it was read; " + std::to_string(i) +
                           " of its " + std::to_string(journal.records) + " records were replayed.";
            return result;
        }
    }
    result.ok = true;
    result.history = std::move(history);
    return result;
}

}  // namespace velmora
