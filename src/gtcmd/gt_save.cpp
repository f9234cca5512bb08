#include "gtcmd/gt_save.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "app/workspace.h"
#include "gt/class_ids.h"
#include "gt/staged_files.h"
#include "gtcmd/classes_list.h"
#include "gtcmd/gt_command_setup.h"
#include "gtcmd/gt_file_naming.h"
#include "gtcmd/save_questions.h"
#include "media/image_facts.h"
#include "platform/message_box.h"
#include "platform/modal_picker.h"
#include "platform/status_line.h"
#include "view/frame_navigation.h"
#include "view/ui_view_lock.h"
#include "view/worker_pause.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSavingText = "Saving ground truth ...";

// The files a save into a folder wrote, and the old files of frames without boxes it deleted.
struct SavedFiles {
    int written = 0;
    int removed = 0;
};

// "Saved 795 files", "Saved 3 files, removed 1".
void show_saved_files(Workspace& ws, const SavedFiles& files) {
    std::string text = "Saved " + counted(files.written, "file", "files");
    if (files.removed > 0) text += ", removed " + std::to_string(files.removed);
    show_passing_status(ws.panel, text);
}

// "Saved gt.txt" for a merged file.
void show_saved_file(Workspace& ws, const std::string& path) {
    show_passing_status(ws.panel, "Saved " + fs::path(path).filename().string());
}

// Guards ensure_image_size, which looks the frame up in `image_names`; a video's frames take their
// name from `file_name` instead.
bool image_media(const Workspace& ws) {
    return ws.media.kind == MediaKind::SingleImage || ws.media.kind == MediaKind::ImageFolder;
}

// The file a frame's record names: the video, or the frame's image.
const std::string& record_file_name(const MediaSession& media, int frame) {
    return media.kind == MediaKind::Video ? media.file_name : media.image_names.at(frame);
}

// Has to run before the first frame is staged, because staging turns the boxes into text at once.
// Formats without the class id specifier leave the boxes as they are.
void assign_class_ids_for(Workspace& ws, const GtCommandSetup& setup) {
    if (setup.format->has(FormatSpecifier::Classid)) {
        assign_class_ids(ws.document.bookkeeping(), setup.format->classes);
    }
}

// Tells a file that could not be created from a later error, and stays silent when `files` holds
// no error text.
void report_staging_failure(const Workspace& ws, const StagedFiles& files,
                            const std::string& path) {
    if (files.create_failed()) {
        ws.gt_io.report_gt_error("Save failed: cannot create %s", path.c_str());
    } else if (!files.error().empty()) {
        ws.gt_io.report_gt_error("Save failed: %s", files.error().c_str());
    }
}

// Stages `content` as the file `path`; false after a message.
bool stage_file(const Workspace& ws, StagedFiles& files, const std::string& path,
                std::string_view content) {
    if (files.add(path, content)) return true;
    report_staging_failure(ws, files, path);
    return false;
}

// Stages the separate file of frame `frame` at `path`; false after a message.
bool stage_frame(const Workspace& ws, const GtCommandSetup& setup, int frame,
                 const std::string& path, StagedFiles& files, std::string& content) {
    const MediaSession& media = ws.media;
    const FrameGt& gt = ws.document.sequence()[frame];
    const std::string& file_name = record_file_name(media, frame);
    content.clear();
    const int result =
        setup.xml()
            ? ws.gt_io.save_xml_separate(content, setup.format_index, frame, gt, media.folder_name,
                                         file_name, media.media_folder + file_name)
            : ws.gt_io.save_text_separate(
                  content, setup.format_index, frame, gt,
                  media.kind == MediaKind::Video ? std::string() : file_name);
    return result == kGtOk && stage_file(ws, files, path, content);
}

// Stages the whole sequence as the merged file `path`; false after a message.
bool stage_merged(const Workspace& ws, const GtCommandSetup& setup, const std::string& path,
                  StagedFiles& files, GtBusyScope& busy) {
    const MediaSession& media = ws.media;
    long long written = 0;
    const bool added = files.add(path, [&](const TextSink& sink) {
        const TextSink counted = [&](std::string_view piece) {
            written += static_cast<long long>(piece.size());
            busy.progress(written);
            return sink(piece);
        };
        const int result =
            setup.xml()
                ? ws.gt_io.save_xml_merged(counted, setup.format_index, media.kind,
                                           media.image_names, ws.document.sequence(),
                                           media.media_folder, media.folder_name, media.file_name)
                : ws.gt_io.save_text_merged(counted, setup.format_index, media.kind,
                                            media.image_names, ws.document.sequence());
        return result == kGtOk;
    });
    if (!added) report_staging_failure(ws, files, path);
    return added;
}

// Callers come here only after all their files were staged, so a return before this point commits
// nothing.
bool commit(const Workspace& ws, StagedFiles& files) {
    if (files.commit()) return true;
    ws.gt_io.report_gt_error("Save failed: %s", files.error().c_str());
    return false;
}

// Deletes the separate files of `frames` in `folder`, marking each frame clean once its file
// is gone. False after a message when one cannot be deleted.
bool delete_frame_files(Workspace& ws, const std::string& folder, const std::vector<int>& frames,
                        GtFileType type) {
    for (int i : frames) {
        const std::string path = frame_file_path(ws, folder, i, type);
        std::error_code error;
        // A file that is already missing is no error for `remove`, so a frame whose boxes went
        // before it was ever saved is marked clean too.
        fs::remove(path, error);
        if (error) {
            ws.gt_io.report_gt_error("Save failed: cannot delete %s", path.c_str());
            // The frames after this one keep their marks, so after a failed GT Save the next one
            // tries them again.
            return false;
        }
        ws.document.bookkeeping()[i].mark_clean();
    }
    return true;
}

// A file, not a folder, stands at `path`: the file of a frame saved there before.
bool file_at(const std::string& path) {
    std::error_code error;
    // Does not follow links: a link counts as a file even when its target is gone, and `remove`
    // would delete the link itself. An empty path gives false.
    const fs::file_status status = fs::symlink_status(path, error);
    return !error && fs::exists(status) && !fs::is_directory(status);
}

void save_as_separate(Workspace& ws, const GtCommandSetup& setup) {
    const std::optional<std::string> chosen = ask_folder(ws, "GT Save As", gt_dialog_folder(ws));
    if (!chosen) return;
    const std::string target = ensure_trailing_separator(*chosen);
    std::optional<std::string> classes_list;
    if (!classes_list_for(ws, setup, target, classes_list)) return;
    {
        GtBusyScope busy(ws, ws.busy.busy_export, kSavingText, ws.document.sequence().size());
        assign_class_ids_for(ws, setup);
        StagedFiles files;
        std::string content;
        SavedFiles saved;
        // Frames without boxes whose files from an earlier save would bring old boxes back.
        std::vector<int> emptied;
        for (int i = 0; i < ws.document.sequence().size(); ++i) {
            busy.progress(i);
            if (ws.document.sequence()[i].empty()) {
                if (file_at(frame_file_path(ws, target, i, setup.file_type))) emptied.push_back(i);
                continue;
            }
            if (image_media(ws) && !ensure_image_size(ws, setup.format_index, i)) return;
            const std::string path = frame_file_path(ws, target, i, setup.file_type);
            if (path.empty()) continue;
            if (!stage_frame(ws, setup, i, path, files, content)) return;
            ++saved.written;
        }
        if (classes_list) {
            if (!stage_file(ws, files, target + kClassesListName, *classes_list)) return;
            ++saved.written;
        }
        if (!commit(ws, files) || !delete_frame_files(ws, target, emptied, setup.file_type)) {
            return;
        }
        saved.removed = static_cast<int>(emptied.size());
        ws.gt_files.gt_folder = target;
        ws.gt_files.merged_gt_path.clear();
        finish_gt_save(ws, true);
        show_saved_files(ws, saved);
    }
}

void save_as_merged(Workspace& ws, const GtCommandSetup& setup) {
    const std::optional<std::string> chosen =
        ask_save_file(ws, {"GT Save As", "", default_merged_name(ws, setup.file_type),
                           gt_dialog_filter(setup.file_type)});
    if (!chosen) return;
    {
        GtBusyScope busy(ws, ws.busy.busy_export, kSavingText, 0);
        assign_class_ids_for(ws, setup);
        if (image_media(ws)) {
            for (int i = 0; i < ws.document.sequence().size(); ++i) {
                if (!ws.document.sequence()[i].empty() &&
                    !ensure_image_size(ws, setup.format_index, i)) {
                    return;
                }
            }
        }
        StagedFiles files;
        if (!stage_merged(ws, setup, *chosen, files, busy) || !commit(ws, files)) return;
        ws.gt_files.merged_gt_path = *chosen;
        ws.gt_files.gt_folder = folder_of(*chosen);
        finish_gt_save(ws, true);
        show_saved_file(ws, *chosen);
    }
}

// Rewrites the separate files of the changed frames and deletes those of frames left without
// boxes, counting them in `saved`. False after a message; frames whose files were written or
// deleted are clean.
bool save_changed_frames(Workspace& ws, const GtCommandSetup& setup, SavedFiles& saved) {
    const std::string& folder = ws.gt_files.gt_folder;
    std::vector<int> written;
    std::vector<int> emptied;
    GtBusyScope busy(ws, ws.busy.busy_export, kSavingText, ws.document.sequence().size());
    assign_class_ids_for(ws, setup);
    StagedFiles files;
    std::string content;
    for (int i = 0; i < ws.document.sequence().size(); ++i) {
        busy.progress(i);
        if (!ws.document.sequence()[i].dirty()) continue;
        const std::string path = frame_file_path(ws, folder, i, setup.file_type);
        if (path.empty()) continue;
        if (ws.document.sequence()[i].empty()) {
            emptied.push_back(i);
        } else if (stage_frame(ws, setup, i, path, files, content)) {
            written.push_back(i);
        } else {
            return false;
        }
    }
    if (!commit(ws, files)) return false;
    for (int i : written)
        ws.document.bookkeeping()[i].mark_clean();
    saved.written = static_cast<int>(written.size());
    if (!delete_frame_files(ws, folder, emptied, setup.file_type)) return false;
    saved.removed = static_cast<int>(emptied.size());
    return true;
}

bool save_merged_again(Workspace& ws, const GtCommandSetup& setup) {
    GtBusyScope busy(ws, ws.busy.busy_export, kSavingText, 0);
    assign_class_ids_for(ws, setup);
    StagedFiles files;
    return stage_merged(ws, setup, ws.gt_files.merged_gt_path, files, busy) && commit(ws, files);
}

}  // namespace

void gt_save_as(Workspace& ws) {
    if (gt_files_busy(ws)) return;
    // What an earlier save said must not stand beside this one's message.
    clear_status(ws.panel);
    if (!sequence_has_boxes(ws)) {
        message_box(ws, "There is no data to save!");
        return;
    }
    const std::optional<GtCommandSetup> setup = start_gt_command(ws, false);
    if (!setup || !may_save(ws, *setup, WrittenFrames::All, true)) return;
    if (setup->separate()) {
        save_as_separate(ws, *setup);
    } else {
        save_as_merged(ws, *setup);
    }
}

void gt_save(Workspace& ws) {
    if (gt_files_busy(ws)) return;
    const GtFileState& files = ws.gt_files;
    if (!(files.gt_loaded || files.gt_saved) || ws.options.format_index != files.gt_format_index ||
        ws.options.file_type != files.gt_file_type) {
        gt_save_as(ws);
        return;
    }
    // Cleared here, as Save As clears it for itself.
    clear_status(ws.panel);
    if (!ws.document.unsaved() || ws.document.sequence().size() == 0) return;
    const std::optional<GtCommandSetup> setup = start_gt_command(ws, false);
    if (!setup) return;
    const WrittenFrames written = setup->separate() ? WrittenFrames::Dirty : WrittenFrames::All;
    if (!may_save(ws, *setup, written, false)) return;
    // Until the frames are marked clean: the worker reads their marks for the title.
    const WorkerPause pause(ws.worker);
    if (setup->separate()) {
        SavedFiles saved;
        if (!save_changed_frames(ws, *setup, saved)) return;
        finish_gt_save(ws, false);
        show_saved_files(ws, saved);
    } else {
        if (!save_merged_again(ws, *setup)) return;
        finish_gt_save(ws, false);
        show_saved_file(ws, ws.gt_files.merged_gt_path);
    }
}

void finish_gt_save(Workspace& ws, bool save_as) {
    ws.document.mark_saved();
    ws.gt_files.gt_saved = true;
    // A plain GT Save needs no recording: gt_save got this far only because the options already
    // equal the recorded values.
    if (save_as) {
        ws.gt_files.gt_format_index = ws.options.format_index;
        ws.gt_files.gt_file_type = ws.options.file_type;
    }
    refresh_title(ws);
}

bool ensure_image_size(Workspace& ws, int format_index, int frame) {
    FrameGt& gt = ws.document.bookkeeping()[frame];
    if (gt.width >= 1 && gt.height >= 1) return true;
    const GtFormat* format = ws.gt_io.format_at(format_index);
    if (format == nullptr) return false;
    if (format_index != 0 && gt.normalized() == format->normalized) return true;
    const std::string& name = ws.media.image_names.at(frame);
    const std::optional<ImageFacts> facts = read_image_facts(ws.media.media_folder + name);
    if (!facts) {
        ws.gt_io.report_gt_error("Save failed: image size is unknown: %s", name.c_str());
        return false;
    }
    gt.width = facts->width;
    gt.height = facts->height;
    gt.depth = facts->depth;
    return true;
}

}  // namespace velmora
