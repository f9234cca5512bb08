#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "annotation/annotation_document.h"
#include "annotation/interpolation_state.h"
#include "app/gt_file_state.h"
#include "app/media_state.h"
#include "app/panel_model.h"
#include "app/panel_options.h"
#include "config/app_config.h"
#include "gt/gt_io.h"
#include "platform/platform.h"
#include "view/box_editor.h"
#include "view/color_generator.h"
#include "view/interaction_state.h"
#include "view/view_state.h"
#include "view/view_worker.h"
#include "zent/tracker.h"

namespace velmora {

// All state of the running program. The panel owns one for the whole run; commands are
// functions over it, and they reach the user and the toolkit through `platform`.
//
// Two threads share it: the UI thread (panel commands, key handlers, the pointer callback)
// and the view worker (frame loading, pointer gestures, tracking passes). The worker may wait
// for the UI thread (a message, a label dialog, the wait cursor) while it holds the view lock,
// so the UI thread never blocks on that lock. A panel command reaches the annotation either
// with the worker paused (`WorkerPause`: nothing else runs) or, for short edits, with the view
// lock try-locked while it serves its pending work (`lock_view_on_ui_thread`).
//
// Who owns what:
// - `document`, `interpolation`, `interaction`, `view`,
//   `trackers`, `last_tracked_frame` and `media.current_image`: the worker under the view
//   lock; the UI thread as above. `editor` runs on the worker only.
// - `media` apart from the current frame and image, `gt_files`, `config`, `colors`,
//   `range_begin`, `range_end`, the settings file names: the UI thread, written while the
//   worker is stopped or paused (opening media, crop, configuration re-reads at an export).
// - `panel` locks itself; `platform` says per call which thread may use it.
// - `document.unsaved()`, `media.current_frame`, the options the worker reads and the busy flags
// are
//   atomic: written on one thread, read on the other.
struct Workspace {
    static constexpr int kTrackerSlots = 100;

    explicit Workspace(Platform& platform);

    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    Platform& platform;
    PanelModel panel;

    std::string config_file_name = "velmora.yml";
    std::string settings_file_name = "velmora.sav";
    std::string start_directory;
    AppConfig config;
    ColorGenerator colors;
    PanelOptions options;

    MediaState media;
    AnnotationDocument document;
    GtFileState gt_files;

    ViewState view;
    InteractionState interaction;
    InterpolationState interpolation;

    int range_begin = -1;
    int range_end = -1;

    std::array<std::unique_ptr<zent::Tracker>, kTrackerSlots> trackers;
    int last_tracked_frame = -1;
    // The pool was to be cleared while the view worker held the view: the next tracking pass
    // clears it before it starts.
    std::atomic<bool> trackers_stale{false};

    // Busy flags: single bytes set by one thread and polled by the other.
    std::atomic<bool> modal_open{false};         // a message box or file dialog is shown
    std::atomic<bool> displaying{false};         // the worker loads a requested frame
    std::atomic<bool> label_dialog_open{false};  // a label dialog of a gesture is shown
    std::atomic<bool> tracking_busy{false};      // a tracking pass runs
    std::atomic<bool> busy_gt{false};      // a ground-truth load, clear, renumber or crop runs
    std::atomic<bool> busy_export{false};  // a save or export runs

    GtIo gt_io{platform, modal_open};  // the format registry, ground-truth readers and writers

    // The image window's pointer gestures; the worker hands it every pointer event.
    BoxEditor editor{*this};
    // Last member: it stops before anything it uses goes away.
    ViewWorker worker{*this};

    // Reads the program keys of the configuration file and hands the configured default
    // box colour to the colour generator. False when the file cannot be read. What it ignores
    // goes into `problems`, a line each.
    bool read_config(std::vector<std::string>& problems);
    // Deletes every tracker of the pool; the next tracking pass starts afresh. While the view
    // worker holds the view, a pass may be using the trackers: then the next pass deletes them.
    void clear_trackers();
};

}  // namespace velmora
