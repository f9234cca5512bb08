#include <gtest/gtest.h>

#include "app/panel_commands.h"
#include "app/panel_startup.h"
#include "app/user_settings.h"
#include "app/workspace.h"
#include "platform/control_id.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"

namespace velmora {
namespace {

// A panel started in a folder of its own, so that the settings file lives there.
class UserSettingsTest : public ::testing::Test {
  protected:
    // Starts `ws` with the built-in formats and the settings file holding `line`, if any.
    void start(Workspace& ws, const char* line = nullptr) {
        // Without a line, a file already in the folder stays, which lets a second start read what
        // an earlier workspace saved.
        if (line != nullptr) dir.write("velmora.sav", line);
        ws.config_file_name.clear();
        // The folder is current only for start-up. Later saves still land in it because they go by
        // ws.start_directory.
        const testing::WorkingDirectory in(dir.path());
        initialize_panel(ws);
    }

    std::vector<int> checked_label_modes(const Workspace& ws) const {
        std::vector<int> checked;
        // Counts through the ids from kLabelModeBox to kLabelModePopup, so the label mode ids must
        // stay consecutive. More than one checked button would show up in the result.
        for (int id = kLabelModeBox; id <= kLabelModePopup; ++id) {
            if (ws.panel.checked(id)) checked.push_back(id);
        }
        return checked;
    }

    // Picking an item of the label combo: the shell selects it and shows its text.
    static void choose_label(Workspace& ws, int index) {
        // run_panel_command gets only the id, so selection and text must be in the panel before it
        // runs. The index must name an existing item, as it is not checked.
        ws.panel.set_selection(kLabelCombo, index);
        ws.panel.set_text(kLabelCombo, ws.panel.items(kLabelCombo)[index].text);
        run_panel_command(ws, kLabelCombo);
    }

    // Typing into the label combo: only the text changes; the combo keeps its selection.
    static void type_label(Workspace& ws, const std::string& text) {
        ws.panel.set_text(kLabelCombo, text);
        run_panel_command(ws, kLabelCombo);
    }

    // The label index "Save Settings" writes, and the label selection of the next start.
    std::pair<int, int> saved_label(Workspace& ws) {
        run_panel_command(ws, kSaveSettings);
        UserSettings saved;
        // -2 is neither a label index nor the -1 for no selection, so it would survive if the file
        // held no label.
        saved.values[UserSettings::kLabelIndex] = -2;
        saved.parse(testing::read_file(dir.file("velmora.sav")));
        testing::ScriptedPlatform next_platform;
        Workspace next{next_platform};
        start(next);
        return {saved.values[UserSettings::kLabelIndex], next.panel.selection(kLabelCombo)};
    }

    testing::TempDir dir;
    testing::ScriptedPlatform platform;
    Workspace ws{platform};
};

TEST_F(UserSettingsTest, AFullLineSetsEveryChoice) {
    start(ws, "1,2,0,1,3,1,0,1,0,1,2\n");
    const PanelModel& panel = ws.panel;
    EXPECT_EQ(ws.options.format_index, 1);
    EXPECT_EQ(panel.items(kFormatCombo)[panel.selection(kFormatCombo)].text, "darknet yolo");
    EXPECT_EQ(panel.selection(kFileKindCombo), 2);
    EXPECT_EQ(panel.items(kFileKindCombo)[2].text, "*.txt | separate");
    EXPECT_FALSE(panel.enabled(kFileKindCombo));
    EXPECT_EQ(panel.selection(kLabelCombo), 0);
    EXPECT_EQ(ws.options.label_text, "person");
    EXPECT_EQ(ws.options.label_list.size(), 80u);
    EXPECT_EQ(panel.selection(kTrackerCombo), 1);
    EXPECT_EQ(ws.options.tracker_type, 1);
    EXPECT_EQ(checked_label_modes(ws), std::vector<int>{kLabelModePopup});
    EXPECT_TRUE(ws.options.auto_id_enabled);
    EXPECT_FALSE(panel.checked(kSingleObject));
    EXPECT_TRUE(panel.checked(kFixedScale));
    // Fixed scale is on in this line and disables the aspect ratio box; the partial cases below
    // have it off and find the box enabled.
    EXPECT_FALSE(panel.enabled(kFixedAspectRatio));
    EXPECT_TRUE(panel.checked(kLabeledFramesOnly));
    EXPECT_EQ(panel.items(kBoxDrawingCombo)[panel.selection(kBoxDrawingCombo)].text,
              "mosaic the box area");
    EXPECT_TRUE(platform.messages.empty());
}

struct PartialCase {
    const char* name;
    const char* line;  // null: no settings file
    int format_index;
    int file_type;
    int label_selection;
    std::string label_text;
    int tracker_type;
    int label_mode;
};

class PartialSettingsTest : public UserSettingsTest,
                            public ::testing::WithParamInterface<PartialCase> {};

TEST_P(PartialSettingsTest, ValuesAfterTheLastReadableOneKeepTheirDefaults) {
    const PartialCase& c = GetParam();
    start(ws, c.line);
    EXPECT_EQ(ws.options.format_index, c.format_index);
    EXPECT_EQ(ws.options.file_type, c.file_type);
    EXPECT_EQ(ws.panel.selection(kFileKindCombo), c.file_type);
    EXPECT_EQ(ws.panel.selection(kLabelCombo), c.label_selection);
    EXPECT_EQ(ws.options.label_text, c.label_text);
    EXPECT_EQ(ws.options.tracker_type, c.tracker_type);
    EXPECT_EQ(ws.options.label_mode, c.label_mode);
    // No line in the cases has more than five values, so automatic ids and fixed scale, sixth and
    // eighth, must show their defaults. A bad line is passed over without a message.
    EXPECT_TRUE(ws.options.auto_id_enabled);
    EXPECT_FALSE(ws.options.fixed_scale);
    EXPECT_TRUE(ws.panel.enabled(kFixedAspectRatio));
    EXPECT_TRUE(platform.messages.empty());
}

// In "1,2,x,1,0" reading stops at x, so the tracker stays 0 although a 1 follows. In "1,2,500,0,1"
// the 500 is a number but no label, so only the selection is lost and the mode 1 still becomes
// kBoxLabel. Format index 7 is kept as read, and label 3 is then "boat".
INSTANTIATE_TEST_SUITE_P(
    Lines, PartialSettingsTest,
    ::testing::Values(
        PartialCase{"NoFile", nullptr, 0, 0, 0, "aeroplane", 0, kBoxLabelAutoId},
        PartialCase{"FormatAndKindOnly", "1,3\n", 1, 3, -1, "aeroplane", 0, kBoxLabelAutoId},
        PartialCase{"NoLabelSelected", "1,2,-1,1\n", 1, 2, -1, "aeroplane", 1, kBoxLabelAutoId},
        PartialCase{"StopsAtTheFirstBadValue", "1,2,x,1,0\n", 1, 2, -1, "aeroplane", 0,
                    kBoxLabelAutoId},
        PartialCase{"LabelBeyondTheList", "1,2,500,0,1\n", 1, 2, -1, "aeroplane", 0, kBoxLabel},
        PartialCase{"FormatOutsideTheRegistry", "7,1,3,0,0\n", 7, 1, 3, "boat", 0, kBoxOnly},
        PartialCase{"NotANumber", "settings\n", 0, 0, -1, "aeroplane", 0, kBoxLabelAutoId}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserSettingsTest, ValuesWithoutAControlLeaveItUnset) {
    // Label mode 7 and box drawing 9 match no control, so nothing is checked or selected; the
    // sixth value, 0, is still applied.
    start(ws, "0,0,0,0,7,0,0,0,0,0,9\n");
    EXPECT_TRUE(checked_label_modes(ws).empty());
    EXPECT_EQ(ws.panel.selection(kBoxDrawingCombo), -1);
    EXPECT_FALSE(ws.options.auto_id_enabled);
}

TEST_F(UserSettingsTest, SavedSettingsComeBackAtTheNextStart) {
    start(ws);
    // The format goes first because the label list depends on it: item 0 is "aeroplane" at a plain
    // start and "person" with format 1.
    ws.panel.set_selection(kFormatCombo, 1);
    run_panel_command(ws, kFormatCombo);
    choose_label(ws, 2);
    ws.panel.set_selection(kTrackerCombo, 1);
    run_panel_command(ws, kTrackerCombo);
    run_panel_command(ws, kLabelModeBoxLabel);
    ws.options.auto_id_enabled = false;
    for (int box : {kSingleObject, kFixedAspectRatio, kLabeledFramesOnly}) {
        ws.panel.set_checked(box, true);
        run_panel_command(ws, box);
    }
    ws.panel.set_selection(kBoxDrawingCombo, 1);
    run_panel_command(ws, kBoxDrawingCombo);
    // The focus starts elsewhere, so that finding it on the slider shows the save moved it.
    ws.panel.set_focus(kGtLoad);
    run_panel_command(ws, kSaveSettings);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    ASSERT_EQ(testing::read_file(dir.file("velmora.sav")), "1,2,2,1,1,0,1,0,1,1,1\n");
    ASSERT_EQ(testing::file_names(dir.path()), std::vector<std::string>{"velmora.sav"});

    testing::ScriptedPlatform next_platform;
    Workspace next{next_platform};
    start(next);
    EXPECT_EQ(next.options.format_index, 1);
    EXPECT_EQ(next.options.file_type, 2);
    EXPECT_EQ(next.panel.selection(kLabelCombo), 2);
    EXPECT_EQ(next.options.label_text, "car");
    EXPECT_EQ(next.options.tracker_type, 1);
    EXPECT_EQ(next.options.label_mode, kBoxLabel);
    EXPECT_FALSE(next.options.auto_id_enabled);
    EXPECT_TRUE(next.panel.checked(kSingleObject));
    EXPECT_FALSE(next.panel.checked(kFixedScale));
    EXPECT_TRUE(next.panel.checked(kFixedAspectRatio));
    EXPECT_TRUE(next.panel.checked(kLabeledFramesOnly));
    EXPECT_EQ(next.panel.selection(kBoxDrawingCombo), 1);
}

TEST_F(UserSettingsTest, ATypedLabelIsSavedAsNoSelection) {
    start(ws);
    choose_label(ws, 3);
    EXPECT_EQ(saved_label(ws), std::make_pair(3, 3));
    // What is saved comes from comparing the text with whole items, not from the combo's
    // selection: "boat" equals item 3, while "aeroplan" gives -1 although item 0 was chosen last.
    type_label(ws, "pedestrian");
    EXPECT_EQ(saved_label(ws), std::make_pair(-1, -1));
    type_label(ws, "boat");  // typed, but the text of item 3 again
    EXPECT_EQ(saved_label(ws), std::make_pair(3, 3));
    choose_label(ws, 0);
    type_label(ws, "aeroplan");
    EXPECT_EQ(saved_label(ws), std::make_pair(-1, -1));
}

TEST_F(UserSettingsTest, AFolderThatCannotTakeTheFileIsReported) {
    start(ws);
    ws.start_directory = dir.file("missing") + "/";
    run_panel_command(ws, kSaveSettings);
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"cannot create user setting file: velmora.sav"});
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
}

}  // namespace
}  // namespace velmora
