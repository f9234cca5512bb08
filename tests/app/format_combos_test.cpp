#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/format_combos.h"
#include "app/workspace.h"
#include "platform/control_id.h"
#include "support/annotation_setup.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

std::vector<std::string> item_texts(const PanelModel& panel, int id) {
    std::vector<std::string> texts;
    for (const ComboItem& item : panel.items(id))
        texts.push_back(item.text);
    return texts;
}

// Member order matters: the workspace refers to the platform, so the platform is built before it
// and destroyed after it.
struct CombosFixture {
    explicit CombosFixture(const std::string& config = "") {
        ws.gt_io.load_formats(config.empty() ? "" : dir.write("velmora.yml", config));
        fill_format_combos(ws);
        apply_format_selection(ws, false);
    }
    // Setting the selection changes just the panel model here, so the fixture calls the handler
    // itself, as for a choice by the user.
    void choose_format(int item) {
        ws.panel.set_selection(kFormatCombo, item);
        apply_format_selection(ws, true);
    }
    testing::TempDir dir;
    testing::ScriptedPlatform platform;
    Workspace ws{platform};
};

TEST(FormatCombosTest, BuiltInFormatsFixTheirFileKinds) {
    CombosFixture f;
    const PanelModel& panel = f.ws.panel;
    EXPECT_EQ(item_texts(panel, kFormatCombo),
              (std::vector<std::string>{"pascal voc", "darknet yolo",
                                        "*add more formats by editing velmora.yml"}));
    // The last item is a hint rather than a format, and its data of -1 tells it apart from the
    // format items.
    EXPECT_EQ(panel.items(kFormatCombo).back().data, -1);
    EXPECT_EQ(panel.get(kFormatCombo).drop_down_extra_width, 80);
    EXPECT_EQ(item_texts(panel, kFileKindCombo),
              (std::vector<std::string>{"*.xml | separate", "*.xml | merged", "*.txt | separate",
                                        "*.txt | merged"}));
    EXPECT_EQ(panel.selection(kFileKindCombo), 0);
    EXPECT_FALSE(panel.enabled(kFileKindCombo));
    EXPECT_EQ(f.ws.options.label_list.size(), 20u);
    EXPECT_EQ(panel.text(kLabelCombo), "aeroplane");
    EXPECT_EQ(panel.selection(kLabelCombo), 0);

    // The second format moves the file kind to index 2, "*.txt | separate", and keeps that combo
    // locked. The label list is replaced, and the current label becomes the first name of the new
    // list.
    f.choose_format(1);
    EXPECT_EQ(f.ws.options.format_index, 1);
    EXPECT_EQ(f.ws.options.file_type, 2);
    EXPECT_EQ(panel.selection(kFileKindCombo), 2);
    EXPECT_FALSE(panel.enabled(kFileKindCombo));
    EXPECT_EQ(item_texts(panel, kLabelCombo).size(), 80u);
    EXPECT_EQ(f.ws.options.label_text, "person");
    EXPECT_EQ(f.ws.options.label_list, coco_classes_set().names);
}

TEST(FormatCombosTest, TheAddMoreItemPutsTheCurrentFormatBack) {
    CombosFixture f;
    f.choose_format(1);
    // A label other than the first of the list shows whether falling back to the current format
    // resets it. Item 2 is the hint, after formats 0 and 1.
    f.ws.options.label_text = "car";
    f.choose_format(2);
    EXPECT_EQ(f.ws.panel.selection(kFormatCombo), 1);
    EXPECT_EQ(f.ws.options.format_index, 1);
    EXPECT_EQ(f.ws.panel.selection(kFileKindCombo), 2);
    EXPECT_EQ(f.ws.options.label_text, "car");
}

TEST(FormatCombosTest, FreeFileKindsAndTheGtSaveButtonFollowTheUser) {
    CombosFixture f(
        "format0:\n  data_fmt: [fn, id, x1, y1, w, h]\n  gt_file_ext: txt\n  gt_merged: 1\n"
        "format1:\n  data_fmt: [cname, x1, y1, w, h]\n  classes_set: none_here\n"
        "format2:\n  data_fmt: [cname, x1, y1, w, h]\n  classes_set: empty\n"
        "empty: []\n");
    PanelModel& panel = f.ws.panel;
    // The dropped format names a class set that the config does not define. What remains is
    // format0, format2 and the hint, so item 1 is now format2.
    EXPECT_EQ(item_texts(panel, kFormatCombo).size(), 3u);  // format1 was dropped
    // Text files with merged set to 1 select the fourth kind, index 3. The config leaves the kind
    // open to the user, so the combo is enabled.
    EXPECT_EQ(panel.selection(kFileKindCombo), 3);
    EXPECT_TRUE(panel.enabled(kFileKindCombo));
    EXPECT_FALSE(panel.enabled(kGtSave));

    testing::load_annotation(f.ws.document, [](GtSequence& sequence, AutoIdTable&) {
        sequence.resize(3);
        sequence[2].append_box(-1, 0, -1, {1, 1, 5, 5}, "car");
    });
    // With a box present, switching the file kind enables saving. Once the boxes are cleared,
    // switching the format further down disables it again.
    panel.set_selection(kFileKindCombo, 0);
    apply_file_kind_selection(f.ws);
    EXPECT_EQ(f.ws.options.file_type, 0);
    EXPECT_TRUE(panel.enabled(kGtSave));

    testing::load_annotation(f.ws.document,
                             [](GtSequence& sequence, AutoIdTable&) { sequence[2].clear_boxes(); });
    f.choose_format(1);
    EXPECT_FALSE(panel.enabled(kGtSave));
    // An empty class set is accepted, unlike an undefined one, and leaves the label combo without
    // items or text.
    EXPECT_TRUE(item_texts(panel, kLabelCombo).empty());
    EXPECT_EQ(panel.text(kLabelCombo), "");
    EXPECT_TRUE(f.ws.options.label_list.empty());
}

TEST(FormatCombosTest, AnEmptyRegistryOffersOnlyTheAddMoreItem) {
    CombosFixture f("pg_step_size: 5\n");
    EXPECT_EQ(item_texts(f.ws.panel, kFormatCombo),
              std::vector<std::string>{"*add more formats by editing velmora.yml"});
    // The index stays 0 even though no format exists there, so code that looks up the current
    // format must handle a null result.
    EXPECT_EQ(f.ws.options.format_index, 0);
    f.choose_format(0);
    EXPECT_EQ(f.ws.options.format_index, 0);
    EXPECT_EQ(f.ws.gt_io.format_at(0), nullptr);
}

}  // namespace
}  // namespace velmora
