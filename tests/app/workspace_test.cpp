#include <gtest/gtest.h>

#include <filesystem>

#include "app/workspace.h"
#include "platform/control_id.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

TEST(WorkspaceTest, ConfiguredBoxColourReachesTheColourGenerator) {
    testing::ScriptedPlatform platform;
    Workspace ws(platform);
    testing::TempDir dir;
    // The path from write() leads to the file by itself, so no change of the current folder is
    // needed here.
    ws.config_file_name = dir.write("velmora.yml", "box_color: [10, 20, 30]\n");
    std::vector<std::string> problems;
    EXPECT_TRUE(ws.read_config(problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(ws.colors.color_for(-1), cv::Scalar(10, 20, 30, 0));
    // The configured colour answers for id -1; id 0 still gets a colour of its own.
    EXPECT_EQ(ws.colors.color_for(0), cv::Scalar(255, 255, 0, 0));
}

TEST(WorkspaceTest, StartsWithThePanelInItsInitialState) {
    testing::ScriptedPlatform platform;
    Workspace ws(platform);
    EXPECT_TRUE(ws.panel.enabled(kOpenVideo));
    EXPECT_TRUE(ws.panel.enabled(kOpenImageFolder));
    EXPECT_TRUE(ws.panel.enabled(kNextAndPredict));
    for (int id : {kFrameSlider, kGtLoad, kGtSave, kGtSaveAs, kEndInterpolate, kSetBegin, kSetEnd,
                   kGtClear, kMediaCrop, kSaveAsVideo, kSaveAsImages}) {
        // Printing the id in the failure message tells which control was left enabled, since one
        // assertion serves the whole list.
        EXPECT_FALSE(ws.panel.enabled(id)) << id;
    }
    EXPECT_EQ(ws.panel.text(kRangeBegin), "-1");
    EXPECT_EQ(ws.panel.text(kFrameNumber), "0");
    EXPECT_EQ(ws.panel.ids().front(), kOpenVideo);
    EXPECT_EQ(ws.document.sequence().size(), 0);
    EXPECT_FALSE(ws.document.unsaved());
}

}  // namespace
}  // namespace velmora
