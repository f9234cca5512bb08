#pragma once

#include <atomic>
#include <string>

#include "annotation/auto_id_table.h"
#include "annotation/gt_sequence.h"
#include "annotation/selected_trajectories.h"
#include "app/panel_model.h"
#include "config/app_config.h"
#include "platform/platform.h"
#include "view/color_generator.h"

namespace velmora {

// All state of the running program. The panel owns one for the whole run; commands are
// functions over it, and they reach the user and the toolkit through `platform`.
struct Workspace {
    explicit Workspace(Platform& platform);

    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    Platform& platform;
    PanelModel panel;

    std::string config_file_name = "velmora.yml";
    std::string settings_file_name = "velmora.sav";
    AppConfig config;
    ColorGenerator colors;

    GtSequence sequence;
    AutoIdTable auto_ids;
    SelectedTrajectories selected_trajectories;
    bool unsaved = false;

    // Set while a message box or file dialog of the panel is shown.
    std::atomic<bool> modal_open{false};

    // Reads the program keys of the configuration file and hands the configured default
    // box colour to the colour generator. False when the file cannot be read.
    bool read_config();
};

}  // namespace velmora
