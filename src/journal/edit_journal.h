#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "annotation/annotation_document.h"
#include "annotation/document_listener.h"
#include "journal/journal_history.h"
#include "journal/journal_record.h"
#include "journal/journal_replay.h"
#include "journal/journal_writer.h"
#include "journal/media_identity.h"
#include "journal/parsed_journal.h"

namespace velmora {

struct EditJournalOptions {
    JournalWriterOptions writer;
    // The wall clock records are stamped with; JournalClock::now unless set.
    std::function<JournalClock::time_point()> clock;
    // The media frame the annotation's first frame is, asked each time the journal starts
    // again (after Media Crop, the frames cropped from the start); 0 unless set.
    std::function<std::uint32_t()> first_frame;
};

// Keeps a crash-recovery journal of an annotation document: a file holding the content its
// history started from and every edit, undo and redo since, so that work not yet saved
// survives the program dying. It follows the document as a DocumentListener: each change is
// encoded on the thread that made it (a copy of the changed frames' bytes) and written by a
// thread of its own; nothing that edits waits on the disk.
//
// How a caller uses it, with `folder` from journal_folder() and ensure_journal_folder() and
// `media` from identify_media():
//
//   On opening media, before the journal of this opening exists:
//     JournalLock lock(journal_path(folder, media.path)); unless held(), another program has
//     the journal: leave it alone. Keep the lock as long as the journal below.
//     LeftJournal left = find_left_journal(folder, media);
//     Found:   ask "Recover <describe_journal(left.journal->summary)>?"; on yes,
//              replay = replay_journal(*left.journal, document), and when it is ok
//              EditJournal journal(document, *left.journal, replay, options), which goes on
//              in the same file; on no, set_journal_aside(path).
//     Refused: show left.message (the journal was kept aside).
//   Otherwise:
//     EditJournal journal(document, journal_path(folder, media.path), media, options);
//   From there on it needs no calls: edits, undo and redo are appended as they happen; GT Load,
//   Media Crop and any other new history restart it with the new content as its base. A save
//   removes the file, and a journal kept aside with it, so that a program that dies after a
//   save leaves nothing behind; the journal starts again from the content as saved (encoded at
//   the save) when the next edit, undo or redo arrives. An undo or redo over an edit from
//   before the base (before that save) restarts it from the state it leads to. When the user
//   closes the media after saving, call remove(); when they throw their edits away,
//   set_aside(). Both stop it until the next restart.
//
// When the disk fills or fails, the journal stops and options.writer.on_problem hears of it
// once (on the writer thread, or on the editing thread when the queue overflows); the next
// restart (a save, a load) tries again. The document goes on either way.
//
// Like the document, it is not locked: it is told of changes on whichever thread makes them,
// which the document's own rules keep one at a time.
class EditJournal : public DocumentListener {
  public:
    // Starts at once: replaces any file at `file` with the document's current content.
    EditJournal(AnnotationDocument& document, std::filesystem::path file, MediaIdentity media,
                EditJournalOptions options = {});
    // Goes on with the journal `replayed` that replay_journal put into `document` (`replay`
    // is what it said, and ok): later records are appended to that file after its records in
    // effect, so that across any number of crashes it holds the whole session, with the times
    // of its edits and the history they make.
    EditJournal(AnnotationDocument& document, const ParsedJournal& replayed,
                const JournalReplay& replay, EditJournalOptions options = {});
    // Stops following the document; what was handed over is written and synced. The file stays
    // (the program may close with unsaved work the user chose to keep).
    ~EditJournal() override;
    EditJournal(const EditJournal&) = delete;
    EditJournal& operator=(const EditJournal&) = delete;

    // Writes the document's content as a new base, replacing the file; records again after a
    // failure, remove() or set_aside().
    void restart();
    // The file goes away: saved work needs no journal.
    void remove();
    // The file is kept as "<file>.discarded" until the next save removes it.
    void set_aside();
    // Blocks until every record so far is written and synced (or dropped by a failure).
    void flush();

    // Whether it follows the document: from construction or a restart until a failure, remove()
    // or set_aside(); also while a start put off at a save waits for the next change. Read on
    // the editing thread, or while it is paused.
    bool recording() const { return pending_start_.has_value() || writer_.recording(); }
    const std::filesystem::path& file() const { return file_; }
    // Sequence numbers of the records handed over: the latest, and the latest on the disk.
    std::uint64_t last_record() const { return writer_.last_sequence(); }
    std::uint64_t synced_record() const { return writer_.synced_sequence(); }

    void edit_recorded(const AnnotationDocument& document, const EditCommand& command) override;
    void history_stepped(const AnnotationDocument& document, const EditCommand& command,
                         HistoryStep step) override;
    void history_started(const AnnotationDocument& document) override;
    void saved(const AnnotationDocument& document) override;

  private:
    // What a journal file starts with: the header, and the base record of the content.
    struct FileStart {
        std::string header;
        std::string base;
    };

    JournalClock::time_point now() const;
    FileStart encode_start() const;
    // Hands a start put off at a save to the writer: the file comes back with the next change.
    void begin_pending_start();

    AnnotationDocument& document_;
    std::filesystem::path file_;
    MediaIdentity media_;
    std::function<JournalClock::time_point()> clock_;
    std::function<std::uint32_t()> first_frame_;
    // The history a replay of the file would have, which is the document's own from the base
    // on: undo and redo records are written only where the replay can step; a step back past
    // the base (after a save) restarts the journal from the state it leads to.
    JournalHistory history_;
    // The start a save put off: the content as saved, written when something changes it.
    std::optional<FileStart> pending_start_;
    // The next record is encoded here; the writer hands back one it is done with.
    std::string record_;
    JournalWriter writer_;
};

}  // namespace velmora
