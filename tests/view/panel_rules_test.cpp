#include <gtest/gtest.h>

#include <map>

#include "app/workspace.h"
#include "platform/control_id.h"
#include "support/scripted_platform.h"
#include "view/panel_topmost.h"
#include "view/position_fields.h"

namespace velmora {
namespace {

class PanelRulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first notification for an id creates its counter at zero before adding one.
        ws.panel.set_listener([this](int id) { ++changes[id]; });
    }

    testing::ScriptedPlatform platform;
    // The workspace is built on the platform, so the platform is declared first and destroyed
    // last.
    Workspace ws{platform};
    std::map<int, int> changes;
};

TEST_F(PanelRulesTest, PositionAndRectangleFieldsAreWrittenOnlyWhenTheyChange) {
    show_position(ws.view, ws.panel, {12, 34});
    show_position(ws.view, ws.panel, {12, 34});
    EXPECT_EQ(ws.panel.text(kPointerPosition), "12,34");
    EXPECT_EQ(changes[kPointerPosition], 1);
    show_position(ws.view, ws.panel, {-1, 0});
    EXPECT_EQ(ws.panel.text(kPointerPosition), "-1,0");
    EXPECT_EQ(changes[kPointerPosition], 2);

    show_rectangle(ws.view, ws.panel, {100, 100, 51, 10});
    show_rectangle(ws.view, ws.panel, {100, 100, 51, 10});
    EXPECT_EQ(ws.panel.text(kBoxRectangle), "100,100,51,10");
    EXPECT_EQ(changes[kBoxRectangle], 1);
    show_rectangle(ws.view, ws.panel, {100, 100, 51, 11});
    EXPECT_EQ(ws.panel.text(kBoxRectangle), "100,100,51,11");
    EXPECT_EQ(changes[kBoxRectangle], 2);
}

TEST_F(PanelRulesTest, PanelStaysTopmostExactlyWhileTheImageWindowIsMaximized) {
    ws.media.open = true;
    platform.window.create("clip.avi", 320, 240);
    apply_topmost_rule(ws);
    EXPECT_FALSE(platform.panel_topmost);

    platform.window.user_maximizes();
    ws.busy.modal_open = true;  // a message box of the panel is up: nothing changes
    apply_topmost_rule(ws);
    EXPECT_FALSE(platform.panel_topmost);
    ws.busy.modal_open = false;
    apply_topmost_rule(ws);
    EXPECT_TRUE(platform.panel_topmost);
    EXPECT_TRUE(ws.view.panel_topmost);

    platform.window.restore();
    apply_topmost_rule(ws);
    EXPECT_FALSE(platform.panel_topmost);
    EXPECT_FALSE(ws.view.panel_topmost);

    // Closed media takes the topmost state back even from a still maximized window.
    platform.window.user_maximizes();
    apply_topmost_rule(ws);
    EXPECT_TRUE(platform.panel_topmost);
    ws.media.open = false;
    apply_topmost_rule(ws);
    EXPECT_FALSE(platform.panel_topmost);
}

}  // namespace
}  // namespace velmora
