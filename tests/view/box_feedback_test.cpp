#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editing_fixture.h"
#include "platform/control_id.h"
#include "platform/key_codes.h"

namespace velmora {
namespace {

// The status line names each box the user draws or names again as its label text is drawn.
class BoxFeedbackTest : public testing::EditingFixture {
  protected:
    std::string status() const { return ws.panel.text(kStatusLine); }
    // Draws one more box beside those of the frame.
    void draw_box() {
        const int left = 10 + 40 * frame().count();
        drag({left, 100}, {left + 30, 140});
    }
};

TEST_F(BoxFeedbackTest, ADrawnBoxIsNamedByTheLabelMode) {
    struct Case {
        int mode;
        std::string label;              // the label field's text
        std::vector<std::string> said;  // after each of two boxes
    };
    const Case cases[] = {
        {kBoxOnly, "car", {"New box: (no label)", "New box: (no label)"}},
        {kBoxLabel, "car", {"New box: car", "New box: car"}},
        {kBoxLabelAutoId, "aeroplane", {"New box: aeroplane0", "New box: aeroplane1"}},
        // An ID without a label is the ID alone.
        {kBoxLabelAutoId, "", {"New box: 0", "New box: 1"}},
    };
    for (const Case& c : cases) {
        frame().clear_boxes();
        ws.options.label_mode = c.mode;
        ws.panel.set_text(kLabelCombo, c.label);
        for (const std::string& said : c.said) {
            draw_box();
            EXPECT_EQ(status(), said) << c.mode << " '" << c.label << "'";
        }
    }
}

TEST_F(BoxFeedbackTest, ThePopupSaysWhatTheUserPickedOrThatTheBoxHasNoLabel) {
    ws.options.label_mode = kPopupLabelSelect;
    platform.label_selector_answers.push_back(LabelSelectorValues{{}, "person", true});
    platform.label_selector_answers.push_back(LabelSelectorValues{{}, "bus", false});
    platform.label_selector_answers.push_back(std::nullopt);  // Cancel
    const std::vector<std::string> said = {"New box: person0", "New box: bus",
                                           "New box: (no label)"};
    for (const std::string& text : said) {
        draw_box();
        EXPECT_EQ(status(), text);
    }
    ASSERT_EQ(frame().count(), 3);
}

TEST_F(BoxFeedbackTest, WhatMakesNoBoxLeavesTheStatusAlone) {
    ws.panel.set_text(kLabelCombo, "car");
    draw_box();
    ASSERT_EQ(status(), "New box: car0");
    click({200, 200});  // too small on both sides
    send(pointer::kLeftDown, {200, 100});
    send(pointer::kMove, {240, 140});
    go_to_frame(1);  // the drag's frame is no longer shown
    send(pointer::kLeftUp, {240, 140});
    EXPECT_EQ(frame(0).count(), 1);
    EXPECT_TRUE(frame(1).empty());
    EXPECT_EQ(status(), "New box: car0");
}

TEST_F(BoxFeedbackTest, TheLabelIdEditorSaysWhatTheBoxIsNowCalled) {
    frame().append_box(2, 0, -1, {150, 20, 60, 60}, "bus");
    platform.label_id_answers.push_back(LabelIdValues{"car", 3, false});
    holding(keys::kShift, [&] { double_click({180, 50}); });
    EXPECT_EQ(frame().box(0).label, "car");
    EXPECT_EQ(status(), "Box: car3");

    platform.label_id_answers.push_back(LabelIdValues{"", -1, true});
    holding(keys::kShift, [&] { double_click({180, 50}); });
    EXPECT_EQ(status(), "Box: (no label)");

    platform.label_id_answers.push_back(std::nullopt);  // Cancel changes no name
    ws.panel.set_text(kStatusLine, "");
    holding(keys::kShift, [&] { double_click({180, 50}); });
    EXPECT_EQ(status(), "");
    EXPECT_EQ(platform.label_id_requests.size(), 3u);
}

}  // namespace
}  // namespace velmora
