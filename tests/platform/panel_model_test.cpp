#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/panel_model.h"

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
    EXPECT_EQ(panel.selected_data(7, 99), 99);
    panel.set_selection(7, 1);
    EXPECT_EQ(panel.selected_data(7, 99), -1);
    panel.set_selection(7, 2);
    EXPECT_EQ(panel.selection(7), -1);
    panel.set_selection(7, 0);
    panel.clear_items(7);
    EXPECT_EQ(panel.selection(7), -1);
    EXPECT_TRUE(panel.items(7).empty());
}

TEST(PanelModelTest, ItemsReplacedAtOnceAreOneChange) {
    PanelModel panel;
    add_combo(panel);
    panel.add_item(7, "old", 0);
    panel.set_selection(7, 0);
    int changes = 0;
    panel.set_listener([&](int) { ++changes; });
    panel.set_items(7, {{"person", 0}, {"dog", 1}, {"cat", 2}});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(panel.selection(7), -1);
    EXPECT_EQ(panel.items(7), (std::vector<ComboItem>{{"person", 0}, {"dog", 1}, {"cat", 2}}));
    EXPECT_EQ(panel.item(7, 1), (ComboItem{"dog", 1}));
    EXPECT_EQ(panel.item(7, 3), std::nullopt);
    EXPECT_EQ(panel.item(7, -1), std::nullopt);
}

// A mirror copies the items only after they changed; the other fields always come along.
TEST(PanelModelTest, StateSinceARevisionLeavesUnchangedItemsOut) {
    PanelModel panel;
    add_combo(panel);
    panel.set_items(7, {{"person", 0}, {"dog", 1}});
    const ControlState first = panel.get_since(7, -1);
    EXPECT_EQ(first.items.size(), 2u);
    panel.set_text(7, "dog");
    panel.set_selection(7, 1);
    const ControlState same = panel.get_since(7, first.items_revision);
    EXPECT_TRUE(same.items.empty());
    EXPECT_EQ(same.items_revision, first.items_revision);
    EXPECT_EQ(same.text, "dog");
    EXPECT_EQ(same.selection, 1);
    EXPECT_EQ(same.kind, ControlKind::DropDownList);
    for (const auto& change :
         {+[](PanelModel& p) { p.add_item(7, "cat", 2); }, +[](PanelModel& p) { p.clear_items(7); },
          +[](PanelModel& p) {
              p.set_items(7, {{"bus", 0}});
          }}) {
        const int before = panel.get(7).items_revision;
        change(panel);
        const ControlState changed = panel.get_since(7, before);
        EXPECT_NE(changed.items_revision, before);
        EXPECT_EQ(changed.items, panel.items(7));
    }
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
    panel.set_listener([&](int id) {
        if (id == 7) seen = panel.text(7);
    });
    panel.set_text(7, "car");
    EXPECT_EQ(seen, "car");
}

// A passing text is cleared at the end of its lifetime only if no newer text came since:
// the end of an old text's lifetime must not take away the one that replaced it.
TEST(PanelModelTest, APassingTextIsClearedOnlyWhileItIsTheTextShown) {
    PanelModel panel;
    add_combo(panel);
    std::vector<int> changes;
    panel.set_listener([&](int id) { changes.push_back(id); });

    panel.set_passing_text(7, "Saved 3 files", 6000);
    const ControlState saved = panel.get(7);
    EXPECT_EQ(saved.text, "Saved 3 files");
    EXPECT_EQ(saved.text_lifetime_ms, 6000);

    panel.set_passing_text(7, "Exported 5 frames to out.avi", 4000);
    panel.clear_text_if_unchanged(7, saved.text_revision);  // the first text's time is up
    EXPECT_EQ(panel.text(7), "Exported 5 frames to out.avi");
    EXPECT_EQ(changes.size(), 2u);  // the refused clearing changed nothing

    const ControlState exported = panel.get(7);
    panel.clear_text_if_unchanged(7, exported.text_revision);
    const ControlState cleared = panel.get(7);
    EXPECT_EQ(cleared.text, "");
    EXPECT_EQ(cleared.text_lifetime_ms, 0);
    EXPECT_EQ(changes.size(), 3u);
    // Cleared once: the same lifetime ending again clears nothing that came after.
    panel.set_text(7, "Nothing to track");
    panel.clear_text_if_unchanged(7, exported.text_revision);
    EXPECT_EQ(panel.text(7), "Nothing to track");
    // A lasting text replaces a passing one together with its lifetime.
    EXPECT_EQ(panel.get(7).text_lifetime_ms, 0);
}

// Watchers follow the panel beside the mirror: each is told every change after the mirror,
// reads the new state, and hears nothing once removed.
TEST(PanelModelTest, WatchersAreToldAfterTheListenerUntilRemoved) {
    PanelModel panel;
    add_combo(panel);
    std::vector<std::string> told;
    panel.set_listener([&](int id) { told.push_back("mirror " + std::to_string(id)); });
    const int first = panel.add_watcher(
        [&](int id) { told.push_back("first " + std::to_string(id) + " " + panel.text(7)); });
    const int second =
        panel.add_watcher([&](int id) { told.push_back("second " + std::to_string(id)); });
    EXPECT_NE(first, second);
    panel.set_text(7, "car");
    panel.set_focus(7);
    panel.remove_watcher(first);
    panel.set_slider_position(7, 3);
    panel.remove_watcher(second);
    panel.remove_watcher(second);  // twice: no effect
    panel.set_enabled(7, false);
    EXPECT_EQ(told, (std::vector<std::string>{"mirror 7", "first 7 car", "second 7", "mirror -1",
                                              "first -1 car", "second -1", "mirror 7", "second 7",
                                              "mirror 7"}));
}

TEST(PanelModelTest, AnUnknownControlIsAProgrammingError) {
    PanelModel panel;
    EXPECT_THROW(panel.set_enabled(1234, true), std::out_of_range);
    EXPECT_FALSE(panel.has(1234));
}

TEST(PanelModelTest, TwoThreadsCanChangeItAtOnce) {
    PanelModel panel;
    add_combo(panel);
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
