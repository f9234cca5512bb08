#include "gtcmd/gt_load.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "annotation/document_edit.h"
#include "app/discard_question.h"
#include "app/reset_workspace.h"
#include "app/workspace.h"
#include "gt/gt_file_open.h"
#include "gt/shared_file_names.h"
#include "gtcmd/gt_command_setup.h"
#include "gtcmd/gt_file_naming.h"
#include "gtcmd/progress_reader.h"
#include "platform/message_box.h"
#include "platform/modal_picker.h"
#include "view/frame_drawing.h"
#include "view/frame_navigation.h"
#include "view/ui_view_lock.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// What a load read, held apart from the workspace until it succeeded.
struct LoadedGt {
    GtSequence sequence;
    std::string gt_folder;
    std::string merged_gt_path;
};

// A sequence to load into: the frames' image facts of the current one, no boxes.
GtSequence blank_like(Workspace& ws) {
    const auto lock = lock_view_on_ui_thread(ws);
    const GtSequence& current = ws.document.sequence();
    GtSequence blank;
    blank.resize(current.size());
    for (int i = 0; i < current.size(); ++i) {
        blank[i].width = current[i].width;
        blank[i].height = current[i].height;
        blank[i].depth = current[i].depth;
    }
    return blank;
}

long long file_size_or_zero(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : static_cast<long long>(size);
}

// What a load of separate files met.
struct SeparateLoad {
    int opened = 0;  // files found and opened
    int failed = 0;  // of those, files the reader refused
    std::string first_failed_path;
    std::string first_reason;
    std::string shared_files;  // images that read one file between them, said once

    bool nothing_read() const { return opened > 0 && failed == opened; }
};

// Loads every frame's file found in `loaded.gt_folder`; a file that fails leaves its frame
// empty. The readers' messages are held back: one summary is shown afterwards.
SeparateLoad load_separate_files(Workspace& ws, const GtCommandSetup& setup, LoadedGt& loaded) {
    SeparateLoad result;
    GtBusyScope busy(ws, ws.busy.busy_gt, "Loading ground truth ...", loaded.sequence.size());
    for (int i = 0; i < loaded.sequence.size(); ++i) {
        busy.progress(i);
        const std::string path = frame_file_path(ws, loaded.gt_folder, i, setup.file_type);
        std::ifstream in;
        if (!open_gt_file(path, in)) continue;
        ++result.opened;
        FrameGt& frame = loaded.sequence[i];
        const std::size_t messages_before = busy.held_messages().size();
        const int status = setup.xml() ? ws.gt_io.load_xml_separate(in, setup.format_index, frame)
                                       : ws.gt_io.load_text_separate(in, setup.format_index, frame);
        if (status == kGtOk) continue;
        if (result.failed++ == 0) {
            result.first_failed_path = path;
            if (busy.held_messages().size() > messages_before) {
                result.first_reason = busy.held_messages().back();
            }
        }
    }
    busy.take_held_messages();  // summed up by report_separate_load
    std::vector<SharedFileName> shared =
        shared_file_names(ws.media.kind, ws.media.image_names, setup.file_type);
    keep_groups_with_boxes(shared, loaded.sequence, WrittenFrames::All);
    if (!shared.empty())
        result.shared_files = shared_file_load_message(shared, ws.media.image_names);
    return result;
}

// What a separate load has to say, once it is over: one message for every file it could not
// read, and one when images read the same file.
void report_separate_load(Workspace& ws, const SeparateLoad& load) {
    if (!load.shared_files.empty()) message_box(ws, "%s", load.shared_files.c_str());
    if (load.failed == 0) return;
    const char* outcome = load.nothing_read() ? "the ground truth shown is kept"
                                              : "their frames are left without boxes";
    message_box(ws, "%d of %d ground-truth files could not be read (%s).\nFirst: %s\n%s",
                load.failed, load.opened, outcome, load.first_failed_path.c_str(),
                load.first_reason.c_str());
}

// Loads the merged file `in` was opened on; true when the reader took all of it.
bool load_merged_file(Workspace& ws, const GtCommandSetup& setup, std::ifstream& in,
                      LoadedGt& loaded) {
    GtBusyScope busy(ws, ws.busy.busy_gt, "Loading ground truth ...",
                     file_size_or_zero(loaded.merged_gt_path));
    ProgressReader reader(*in.rdbuf(), [&busy](long long bytes) { busy.progress(bytes); });
    std::istream stream(&reader);
    const MediaSession& media = ws.media;
    const int result = setup.xml()
                           ? ws.gt_io.load_xml_merged(stream, setup.format_index, media.kind,
                                                      media.image_names, loaded.sequence)
                           : ws.gt_io.load_text_merged(stream, setup.format_index, media.kind,
                                                       media.image_names, loaded.sequence);
    return result == kGtOk;
}

// Puts what was loaded in place of the current ground truth.
void install(Workspace& ws, const GtCommandSetup& setup, LoadedGt&& loaded) {
    const WorkerPause pause(ws.worker);
    {
        // A load starts a new history: its edits named boxes that are gone now.
        DocumentReload reload(ws.document);
        reload.sequence().frames.swap(loaded.sequence.frames);
        for (FrameGt& frame : reload.sequence().frames) {
            frame.mark_clean();
            frame.resolve_normalized();
        }
        reload.auto_ids().rebuild(reload.sequence());
    }
    ws.gt_files.gt_folder = std::move(loaded.gt_folder);
    ws.gt_files.merged_gt_path = std::move(loaded.merged_gt_path);
    finish_gt_load(ws, setup.format_index, setup.file_type);
}

void load_from_file(Workspace& ws, const GtCommandSetup& setup) {
    const std::optional<std::string> chosen =
        ask_open_file(ws, {"GT Load", "", default_merged_name(ws, setup.file_type),
                           gt_dialog_filter(setup.file_type)});
    if (!chosen) return;
    std::ifstream in;
    if (!open_gt_file(*chosen, in)) {
        message_box(ws, "Fail to open %s", chosen->c_str());
        return;
    }
    if (!may_discard_unsaved(ws)) return;
    LoadedGt loaded{blank_like(ws), folder_of(*chosen), *chosen};
    if (load_merged_file(ws, setup, in, loaded)) install(ws, setup, std::move(loaded));
}

void load_from_folder(Workspace& ws, const GtCommandSetup& setup) {
    const std::optional<std::string> chosen = ask_folder(ws, "GT Load", gt_dialog_folder(ws));
    if (!chosen || !may_discard_unsaved(ws)) return;
    LoadedGt loaded{blank_like(ws), ensure_trailing_separator(*chosen), ""};
    const SeparateLoad load = load_separate_files(ws, setup, loaded);
    report_separate_load(ws, load);
    // Not one file could be read: the work shown stays, as after a failed merged load.
    if (!load.nothing_read()) install(ws, setup, std::move(loaded));
}

}  // namespace

void gt_load(Workspace& ws) {
    if (gt_files_busy(ws)) return;
    const std::optional<GtCommandSetup> setup = start_gt_command(ws, true);
    if (!setup) return;
    if (setup->separate()) {
        load_from_folder(ws, *setup);
    } else {
        load_from_file(ws, *setup);
    }
}

bool auto_load_gt(Workspace& ws) {
    const std::optional<GtCommandSetup> setup = start_gt_command(ws, true);
    if (!setup) return false;
    const std::string root = gt_root(ws);
    if (setup->separate()) {
        LoadedGt loaded{blank_like(ws), root, ""};
        const SeparateLoad load = load_separate_files(ws, *setup, loaded);
        report_separate_load(ws, load);
        if (load.opened == 0 || load.nothing_read()) {
            // GT Save As and GT Load then start in the folder the files were looked for in.
            ws.gt_files.gt_folder = root;
            return false;
        }
        install(ws, *setup, std::move(loaded));
        return true;
    }
    const std::string path = automatic_merged_path(ws, root, setup->file_type);
    std::ifstream in;
    if (!open_gt_file(path, in)) return false;
    LoadedGt loaded{blank_like(ws), folder_of(path), path};
    if (!load_merged_file(ws, *setup, in, loaded)) return false;
    install(ws, *setup, std::move(loaded));
    return true;
}

void finish_gt_load(Workspace& ws, int format_index, GtFileType file_type) {
    reset_interaction(ws);
    GtFileState& files = ws.gt_files;
    files.gt_format_index = format_index;
    files.gt_file_type = static_cast<int>(file_type);
    files.gt_loaded = true;
    files.gt_saved = false;
    refresh_title(ws);
    std::lock_guard lock(ws.worker.view_lock());
    draw_frame(ws, ws.media.current_frame, false);
}

}  // namespace velmora
