#include "app/user_settings.h"

#include <cstdio>
#include <fstream>

#include "app/format_combos.h"
#include "app/panel_startup.h"
#include "app/workspace.h"
#include "gt/staged_files.h"
#include "platform/control_id.h"
#include "platform/message_box.h"

namespace velmora {

namespace {

// Field i fills `values[i]`. line() writes the same fields in the same order, so the two formats
// must change together.
constexpr const char* kPattern = "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d";
constexpr std::size_t kMaxLineLength = 99;

// Plain joining works because initialize_panel stores the directory with a trailing separator. If
// it could not be read it is empty, and the path is then relative.
std::string settings_path(const Workspace& ws) {
    return ws.start_directory + ws.settings_file_name;
}

// The selected item of the label combo, or -1 when the label was typed: the edit text then
// differs from the item the combo still shows as selected.
int chosen_label_index(const PanelModel& panel) {
    // One copy of the whole control, so that selection, items and text belong to the same moment;
    // separate getters could see another thread's change in between.
    const ControlState combo = panel.get(kLabelCombo);
    if (combo.selection < 0) return -1;
    return combo.items[combo.selection].text == combo.text ? combo.selection : -1;
}

// Also supplies the starting values for loading, so fields absent from the file keep what the
// panel has now. Flags are stored as 0 or 1.
UserSettings current_settings(const Workspace& ws) {
    const PanelOptions& options = ws.options;
    UserSettings settings;
    auto& v = settings.values;
    v[UserSettings::kFormatIndex] = options.format_index;
    v[UserSettings::kFileType] = options.file_type;
    v[UserSettings::kLabelIndex] = chosen_label_index(ws.panel);
    v[UserSettings::kTrackerType] = options.tracker_type;
    v[UserSettings::kLabelMode] = options.label_mode;
    v[UserSettings::kAutoIdEnabled] = options.auto_id_enabled;
    v[UserSettings::kSingleObject] = options.single_object;
    v[UserSettings::kFixedScale] = options.fixed_scale;
    v[UserSettings::kFixedAspectRatio] = options.fixed_aspect_ratio;
    v[UserSettings::kLabeledFramesOnly] = options.labeled_frames_only;
    v[UserSettings::kBoxDrawingMode] = options.box_drawing_mode;
    return settings;
}

// The label index has no option of its own and is left to select_label. Any nonzero number turns a
// flag on.
void take_settings(PanelOptions& options, const UserSettings& settings) {
    const auto& v = settings.values;
    options.format_index = v[UserSettings::kFormatIndex];
    options.file_type = v[UserSettings::kFileType];
    options.tracker_type = v[UserSettings::kTrackerType];
    options.label_mode = v[UserSettings::kLabelMode];
    options.auto_id_enabled = v[UserSettings::kAutoIdEnabled] != 0;
    options.single_object = v[UserSettings::kSingleObject] != 0;
    options.fixed_scale = v[UserSettings::kFixedScale] != 0;
    options.fixed_aspect_ratio = v[UserSettings::kFixedAspectRatio] != 0;
    options.labeled_frames_only = v[UserSettings::kLabeledFramesOnly] != 0;
    options.box_drawing_mode = v[UserSettings::kBoxDrawingMode];
}

// The saved format's file-kind rule and classes on the panel.
void offer_format(Workspace& ws, const GtFormat& format) {
    PanelModel& panel = ws.panel;
    panel.set_enabled(kFileKindCombo, !format.fixed_filetype);
    offer_classes(ws, format.classes.names);
}

void select_label(Workspace& ws, int index) {
    PanelModel& panel = ws.panel;
    const std::vector<ComboItem> items = panel.items(kLabelCombo);
    // A saved index may not fit the present class list. With three classes, 3 or -1 clears the
    // selection and leaves the label text as it was.
    if (index < 0 || index >= static_cast<int>(items.size())) {
        panel.set_selection(kLabelCombo, -1);
        return;
    }
    panel.set_selection(kLabelCombo, index);
    ws.options.label_text = items[index].text;
    // set_selection changes only the index, so the edit text is set as well; otherwise
    // chosen_label_index would see a mismatch and treat the label as typed.
    panel.set_text(kLabelCombo, ws.options.label_text);
}

int index_of_data(const std::vector<ComboItem>& items, int data) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].data == data) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

std::string UserSettings::line() const {
    // Room for any 32-bit values: eleven numbers of up to 11 characters, ten commas and the
    // newline make 132, plus the terminator.
    char text[256];
    const auto& v = values;
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", v[0], v[1], v[2], v[3],
                  v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    return text;
}

int UserSettings::parse(const std::string& line) {
    std::array<int, kCount> read = values;
    auto& r = read;
    // sscanf stops at the first field that does not match: "2,1,x" returns 2, and the nine later
    // values stay as they were.
    const int count = std::sscanf(line.substr(0, kMaxLineLength).c_str(), kPattern, &r[0], &r[1],
                                  &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &r[8], &r[9], &r[10]);
    // An empty line gives EOF, which is negative, and a line not starting with a number gives 0;
    // both leave `values` untouched.
    if (count <= 0) return 0;
    std::copy(read.begin(), read.begin() + count, values.begin());
    return count;
}

void save_user_settings(Workspace& ws) {
    std::string error;
    if (!write_file_atomically(settings_path(ws), current_settings(ws).line(), error)) {
        message_box(ws, "cannot create user setting file: %s", ws.settings_file_name.c_str());
    }
    ws.panel.set_focus(kFrameSlider);
}

void load_user_settings(Workspace& ws) {
    std::ifstream in(settings_path(ws), std::ios::binary);
    // A missing file is no error: the options stay as they are and only the panel is refreshed
    // below.
    if (in) {
        std::string line;
        std::getline(in, line);
        UserSettings settings = current_settings(ws);
        const int count = settings.parse(line);
        take_settings(ws.options, settings);
        const GtFormat* format = ws.gt_io.format_at(ws.options.format_index);
        // Comes before select_label, because the saved label index counts within this format's
        // classes.
        if (format != nullptr) offer_format(ws, *format);
        // Indices start at 0, so a count above kLabelIndex means the line reached that field. A
        // shorter line selects no label, since the index from current_settings referred to the
        // list shown before.
        select_label(ws, count > UserSettings::kLabelIndex
                             ? settings.values[UserSettings::kLabelIndex]
                             : -1);
    }
    PanelModel& panel = ws.panel;
    show_options_on_panel(ws);
    // The option holds item data, not a position, so the item is looked up; -1 from the lookup
    // selects none.
    panel.set_selection(kBoxDrawingCombo,
                        index_of_data(panel.items(kBoxDrawingCombo), ws.options.box_drawing_mode));
    // show_options_on_panel does not cover the format and file-kind combos, so they are set here.
    panel.set_selection(kFormatCombo, ws.options.format_index);
    panel.set_selection(kFileKindCombo, ws.options.file_type);
}

}  // namespace velmora
