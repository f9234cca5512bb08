#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "app/panel_model.h"

namespace velmora {
namespace {

void add_combo(PanelModel& panel) {
    ControlState combo;
    combo.id = 7;
    combo.kind = ControlKind::DropDownList;
    panel.add(combo);
}

TEST(PanelModelTest, SelectionFollowsTheItems) {
    PanelModel panel;
    add_combo(panel);
    panel.add_item(7, "pascal voc", 0);
    panel.add_item(7, "*add more", -1);
    EXPECT_EQ(panel.selection(7), -1);
    // With nothing selected, selected_data hands back the caller's fallback, 99. Item 1 carries -1
    // as its own data, so a fallback of -1 could not tell the two apart.
    EXPECT_EQ(panel.selected_data(7, 99), 99);
    panel.set_selection(7, 1);
    EXPECT_EQ(panel.selected_data(7, 99), -1);
    // Two items give indexes 0 and 1, so 2 is out of range and clears the selection instead of
    // stopping at the last item.
    panel.set_selection(7, 2);
    EXPECT_EQ(panel.selection(7), -1);
    panel.set_selection(7, 0);
    panel.clear_items(7);
    EXPECT_EQ(panel.selection(7), -1);
    EXPECT_TRUE(panel.items(7).empty());
}

TEST(PanelModelTest, TellsTheListenerAboutEveryChange) {
    PanelModel panel;
    add_combo(panel);
    std::vector<int> changes;
    panel.set_listener([&](int id) { changes.push_back(id); });
    panel.set_enabled(7, false);
    panel.add_item(7, "a", 0);
    panel.set_focus(7);
    EXPECT_EQ(changes, (std::vector<int>{7, 7, PanelModel::kFocus}));
    EXPECT_EQ(panel.focus(), 7);
    EXPECT_FALSE(panel.enabled(7));
}

TEST(PanelModelTest, AListenerMayReadTheModel) {
    PanelModel panel;
    add_combo(panel);
    std::string seen;
    // The read happens inside set_text, so a model that called listeners while holding a
    // non-recursive lock would hang here.
    panel.set_listener([&](int id) {
        if (id == 7) seen = panel.text(7);
    });
    panel.set_text(7, "car");
    EXPECT_EQ(seen, "car");
}

TEST(PanelModelTest, AnUnknownControlIsAProgrammingError) {
    PanelModel panel;
    EXPECT_THROW(panel.set_enabled(1234, true), std::out_of_range);
    EXPECT_FALSE(panel.has(1234));
}

TEST(PanelModelTest, TwoThreadsCanChangeItAtOnce) {
    PanelModel panel;
    add_combo(panel);
    // Each thread owns one field of the control, so the last value of both is fixed at 1999
    // however the writes interleave.
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i)
            panel.set_text(7, std::to_string(i));
    });
    for (int i = 0; i < 2000; ++i)
        panel.set_slider_position(7, i);
    worker.join();
    EXPECT_EQ(panel.text(7), "1999");
    EXPECT_EQ(panel.slider_position(7), 1999);
}

}  // namespace
}  // namespace velmora
