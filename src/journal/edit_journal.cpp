#include "journal/edit_journal.h"

#include <utility>

#include "journal/journal_header.h"
#include "journal/journal_location.h"

namespace velmora {

EditJournal::EditJournal(AnnotationDocument& document, std::filesystem::path file,
                         MediaIdentity media, EditJournalOptions options)
    : document_(document),
      file_(std::move(file)),
      media_(std::move(media)),
      clock_(std::move(options.clock)),
      first_frame_(std::move(options.first_frame)),
      writer_(std::move(options.writer)) {
    if (!clock_) clock_ = [] { return JournalClock::now(); };
    restart();
    document_.add_listener(*this);
}

EditJournal::EditJournal(AnnotationDocument& document, const ParsedJournal& replayed,
                         const JournalReplay& replay, EditJournalOptions options)
    : document_(document),
      file_(replayed.path),
      media_{replayed.header.media_path, replayed.header.media_size},
      clock_(std::move(options.clock)),
      first_frame_(std::move(options.first_frame)),
      history_(replay.history),
      writer_(std::move(options.writer)) {
    if (!clock_) clock_ = [] { return JournalClock::now(); };
    writer_.resume(file_, replayed.length);
    document_.add_listener(*this);
}

EditJournal::~EditJournal() {
    document_.remove_listener(*this);
}

JournalClock::time_point EditJournal::now() const {
    return clock_();
}

EditJournal::FileStart EditJournal::encode_start() const {
    JournalHeader header;
    header.media_path = media_.path;
    header.media_size = media_.size;
    header.frame_count = static_cast<std::uint32_t>(document_.sequence().size());
    header.first_frame = first_frame_ ? first_frame_() : 0;
    FileStart start;
    start.header = encode_journal_header(header);
    encode_base_record(start.base, document_, now());
    return start;
}

void EditJournal::restart() {
    pending_start_.reset();
    FileStart start = encode_start();
    history_ = JournalHistory();
    writer_.replace(file_, std::move(start.header), std::move(start.base));
}

void EditJournal::begin_pending_start() {
    if (!pending_start_) return;
    writer_.replace(file_, std::move(pending_start_->header), std::move(pending_start_->base));
    pending_start_.reset();
}

void EditJournal::remove() {
    pending_start_.reset();
    writer_.remove();
}

void EditJournal::set_aside() {
    pending_start_.reset();
    writer_.rename_to(discarded_journal_path(file_));
}

void EditJournal::flush() {
    writer_.flush();
}

void EditJournal::edit_recorded(const AnnotationDocument& document, const EditCommand& command) {
    begin_pending_start();
    if (!writer_.recording()) return;
    const AutoIdTable* auto_ids = command.changes_auto_ids() ? &document.auto_ids() : nullptr;
    // Every frame of a recorded edit exists: DocumentEdit keeps only those still in the sequence.
    encode_edit_record(record_, command.kind(), command.frame(), now(), document.sequence(),
                       command.frames(), auto_ids);
    if (writer_.append(record_)) history_.edit(true);
}

void EditJournal::history_stepped(const AnnotationDocument&, const EditCommand& command,
                                  HistoryStep step) {
    if (!recording()) return;
    const bool undo = step == HistoryStep::Undo;
    // A step over an edit from before the base (the journal restarted at a save) has no edit in
    // the journal to step over: the state it leads to becomes the new base.
    if (undo ? !history_.can_undo() : !history_.can_redo()) {
        restart();
        return;
    }
    begin_pending_start();
    if (!writer_.recording()) return;
    encode_step_record(record_, step, command.frame(), now());
    if (writer_.append(record_)) {
        if (undo) {
            history_.undo();
        } else {
            history_.redo();
        }
    }
}

void EditJournal::history_started(const AnnotationDocument&) {
    restart();
}

// Encoded now, while the document holds the content as saved; written only once it changes.
void EditJournal::saved(const AnnotationDocument&) {
    FileStart start = encode_start();
    history_ = JournalHistory();
    writer_.remove();
    writer_.remove_file(discarded_journal_path(file_));
    pending_start_ = std::move(start);
}

}  // namespace velmora
