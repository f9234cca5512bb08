#include "app/panel_startup.h"

#include <clocale>
#include <filesystem>

#include "app/format_combos.h"
#include "app/reset_workspace.h"
#include "app/user_settings.h"
#include "app/workspace.h"
#include "config/config_problems.h"
#include "platform/control_id.h"
#include "platform/message_box.h"

namespace velmora {

namespace {

// Where the panel is placed at start.
constexpr int kPanelX = 150;
constexpr int kPanelY = 100;
constexpr int kBoxDrawingDropDownExtraWidth = 40;

// The user's locale for text, but numbers keep the decimal point: ground-truth files and the
// configuration file are read and written with it whatever the desktop language.
void use_user_locale() {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

std::string working_directory() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : ensure_trailing_separator(path.string());
}

void fill_combos(PanelModel& panel) {
    panel.clear_items(kTrackerCombo);
    panel.add_item(kTrackerCombo, "Tracker1 (robust)", 0);
    panel.add_item(kTrackerCombo, "Tracker2 (accurate)", 1);
    panel.clear_items(kBoxDrawingCombo);
    panel.add_item(kBoxDrawingCombo, "box drawing", kDrawBoxes);
    panel.add_item(kBoxDrawingCombo, "no box drawing", kNoBoxes);
    panel.add_item(kBoxDrawingCombo, "mosaic the box area", kMosaicBoxes);
    panel.set_selection(kBoxDrawingCombo, 0);
}

// The program keys, then the format registry, from the configuration file; whatever the two
// readers ignore is said in one message.
void read_configuration(Workspace& ws) {
    std::vector<std::string> problems;
    ws.read_config(problems);
    ws.gt_io.load_formats(ws.config_file_name, problems);
    if (!problems.empty()) message_box(ws, "%s", config_problems_message(problems).c_str());
}

}  // namespace

void show_options_on_panel(Workspace& ws) {
    const PanelOptions& options = ws.options;
    PanelModel& panel = ws.panel;
    for (int mode = kBoxOnly; mode <= kPopupLabelSelect; ++mode) {
        panel.set_checked(kLabelModeBox + mode, options.label_mode == mode);
    }
    panel.set_checked(kSingleObject, options.single_object);
    panel.set_checked(kFixedScale, options.fixed_scale);
    panel.set_checked(kFixedAspectRatio, options.fixed_aspect_ratio);
    panel.set_enabled(kFixedAspectRatio, !options.fixed_scale);
    panel.set_checked(kLabeledFramesOnly, options.labeled_frames_only);
    panel.set_selection(kTrackerCombo, options.tracker_type);
    panel.set_selection(kBoxDrawingCombo, options.box_drawing_mode);
}

void initialize_panel(Workspace& ws) {
    reset_workspace(ws);
    use_user_locale();
    ws.start_directory = working_directory();
    fill_combos(ws.panel);
    show_options_on_panel(ws);
    read_configuration(ws);
    fill_format_combos(ws);
    apply_format_selection(ws, false);
    load_user_settings(ws);
    ws.platform.move_panel(kPanelX, kPanelY);
    ws.panel.set_drop_down_extra_width(kBoxDrawingCombo, kBoxDrawingDropDownExtraWidth);
}

}  // namespace velmora
