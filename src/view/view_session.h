#pragma once

#include <string>
#include <vector>

#include "annotation/annotation_document.h"
#include "annotation/interpolation_state.h"
#include "config/app_config.h"
#include "config/panel_options.h"
#include "media/media_session.h"
#include "platform/desktop.h"
#include "view/box_editor.h"
#include "view/color_generator.h"
#include "view/interaction_state.h"
#include "view/view_state.h"
#include "view/view_worker.h"

namespace velmora {

// The pieces of the running program that the image window's code works on: the opened media,
// the annotation document and the track being interpolated, the program keys and the panel's
// choices, and the view with its gestures and its worker. The workspace adds the pieces only
// the panel's commands use.
//
// Two threads share it: the UI thread (panel commands, key handlers, the pointer callback)
// and the view worker (frame loading, pointer gestures, tracking passes). The worker may wait
// for the UI thread (a message, a label dialog, the wait cursor) while it holds the view lock,
// so the UI thread never blocks on that lock. A panel command reaches the annotation either
// with the worker paused (`WorkerPause`: nothing else runs) or, for short edits, with the view
// lock try-locked while it serves its pending work (`lock_view_on_ui_thread`).
//
// Who owns what:
// - `document`, `interpolation`, `interaction`, `view` and `media.current_image`: the worker
//   under the view lock; the UI thread as above. `editor` runs on the worker only.
// - `media` apart from the current frame and image, `config`, `colors`: the UI thread,
//   written while the worker is stopped or paused (opening media, crop, configuration
//   re-reads at an export).
// - `media.source` and `media.frame_cache`: the worker, which loads frames through them and
//   reads frames ahead while idle; the UI thread only while the worker is stopped or paused.
// - `document.unsaved()`, `media.current_frame`, the options the worker reads and the busy
//   flags are atomic: written on one thread, read on the other.
struct ViewSession : Desktop {
    explicit ViewSession(Platform& platform);
    // Stops the worker before the pieces it uses go away.
    ~ViewSession();

    std::string config_file_name = "velmora.yml";
    AppConfig config;
    ColorGenerator colors;
    PanelOptions options;

    MediaSession media;
    AnnotationDocument document;
    InterpolationState interpolation;

    ViewState view;
    InteractionState interaction;
    // The image window's pointer gestures; the worker hands it every pointer event.
    BoxEditor editor{*this};
    ViewWorker worker{*this};

    // Reads the program keys of the configuration file and hands the configured default
    // box colour to the colour generator and the frame memory to the frame cache. False when
    // the file cannot be read. What it ignores goes into `problems`, a line each. The worker
    // must be stopped or paused.
    bool read_config(std::vector<std::string>& problems);
};

}  // namespace velmora
