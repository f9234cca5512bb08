#include "app/media_journal.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/workspace.h"
#include "journal/journal_location.h"
#include "journal/journal_lock.h"
#include "journal/journal_replay.h"
#include "journal/left_journal.h"
#include "journal/media_identity.h"
#include "platform/message_box.h"
#include "platform/modal_picker.h"
#include "range/media_crop.h"
#include "view/frame_drawing.h"
#include "view/frame_navigation.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// The video or image file, or the image folder, the open media was read from.
std::string opened_media_path(const Workspace& ws) {
    const MediaSession& media = ws.media;
    if (media.kind == MediaKind::ImageFolder) return media.media_folder;
    return media.media_folder + media.file_name;
}

std::string recovery_question(const JournalSummary& summary) {
    const JournalDescription parts = journal_description(summary);
    const std::string edits = parts.edits == 0   ? std::string("unsaved changes")
                              : parts.edits == 1 ? std::string("1 edit")
                                                 : std::to_string(parts.edits) + " edits";
    return "Velmora closed without saving the ground truth of this media (" + edits + ", last at " +
           parts.last_time + "). Restore them?";
}

// The writer's problems wait for the next refresh: its thread must never wait for the user.
EditJournalOptions journal_options(Workspace& ws) {
    EditJournalOptions options = ws.journal_options;
    options.writer.on_problem = [&notices = ws.notices](const std::string& message) {
        notices.post(message);
    };
    options.first_frame = [&media = ws.media] {
        return static_cast<std::uint32_t>(media.crop_offset);
    };
    return options;
}

// Says why the journal at `path` is not used and keeps it aside, in the words
// find_left_journal uses for the journals it refuses.
void refuse(Workspace& ws, const fs::path& path, const std::string& why) {
    message_box(ws, "%s", set_aside_saying(path, why).c_str());
}

// After a restore: the panel and the shown frame follow the restored ground truth.
void show_restored_work(Workspace& ws) {
    refresh_title(ws);
    std::lock_guard lock(ws.worker.view_lock());
    draw_frame(ws, ws.media.current_frame, false);
}

// The frames of the opened media the journal's annotation covers: all of them, or the range a
// Media Crop had kept; none when it does not fit in the media.
std::optional<KeptRange> journalled_range(const Workspace& ws, const JournalHeader& header) {
    const std::uint64_t frames = static_cast<std::uint64_t>(ws.media.frame_count);
    const std::uint64_t end = std::uint64_t{header.first_frame} + header.frame_count;
    if (header.frame_count == 0 || end > frames) return std::nullopt;
    return KeptRange{static_cast<int>(header.first_frame), static_cast<int>(end - 1)};
}

// Offers the work `left` holds; the journal that goes on from it when the user took it back.
// Work done after a Media Crop comes back on the same frames: the media is cropped again.
std::unique_ptr<EditJournal> offer_recovery(Workspace& ws, const ParsedJournal& left,
                                            const EditJournalOptions& options) {
    const std::optional<KeptRange> range = journalled_range(ws, left.header);
    if (!range) {
        refuse(ws, left.path,
               "The edit journal of " + left.header.media_path + " was written for " +
                   std::to_string(left.header.frame_count) + " frames; the media has " +
                   std::to_string(ws.media.frame_count));
        return nullptr;
    }
    if (!ask_modally(ws, recovery_question(left.summary))) {
        std::string error;
        if (!set_journal_aside(left.path, error)) {
            message_box(ws, "The edit journal %s could not be kept aside (%s).", left.path.c_str(),
                        error.c_str());
        }
        return nullptr;
    }
    const bool cropped = range->first > 0 || range->last < ws.media.frame_count - 1;
    if (cropped && !crop_media_to(ws, *range)) {
        refuse(ws, left.path, "The media could not be cropped as the edit journal was");
        return nullptr;
    }
    const JournalReplay replay = replay_journal(left, ws.document);
    if (!replay.ok) {
        refuse(ws, left.path, replay.error);
        show_restored_work(ws);  // a replay cut short keeps the records before
        return nullptr;
    }
    show_restored_work(ws);
    return std::make_unique<EditJournal>(ws.document, left, replay, options);
}

// Takes the lock of the journal `file` for the workspace; false, after saying why, when another
// program has it or it cannot be taken.
bool take_journal_lock(Workspace& ws, const fs::path& file) {
    auto lock = std::make_unique<JournalLock>(file);
    if (lock->state() == JournalLock::State::HeldElsewhere) {
        message_box(ws,
                    "Another Velmora has this media open: the edits made here are not kept for "
                    "crash recovery.");
        return false;
    }
    if (!lock->held()) {
        message_box(ws, "Edits cannot be kept for crash recovery (%s).", lock->error().c_str());
        return false;
    }
    ws.journal_lock = std::move(lock);
    return true;
}

}  // namespace

void open_media_journal(Workspace& ws) {
    ws.notices.forget_said();
    std::string error;
    std::optional<fs::path> folder = journal_folder(error);
    if (folder && !ensure_journal_folder(*folder, error)) folder.reset();
    std::optional<MediaIdentity> media;
    if (folder) media = identify_media(opened_media_path(ws), error);
    if (!media) {
        message_box(ws, "Edits cannot be kept for crash recovery (%s).", error.c_str());
        return;
    }
    const fs::path file = journal_path(*folder, media->path);
    if (!take_journal_lock(ws, file)) return;
    const LeftJournal left = find_left_journal(*folder, *media);
    EditJournalOptions options = journal_options(ws);
    if (left.state == LeftJournal::State::Refused) message_box(ws, "%s", left.message.c_str());
    if (left.state == LeftJournal::State::Found) {
        ws.journal = offer_recovery(ws, *left.journal, options);
        if (ws.journal) return;
    }
    ws.journal = std::make_unique<EditJournal>(ws.document, file, *media, std::move(options));
}

void close_media_journal(Workspace& ws) {
    if (ws.journal) {
        ws.journal->remove();
        ws.journal.reset();  // joins its writer: the file is gone once this returns
    }
    ws.journal_lock.reset();
}

}  // namespace velmora
