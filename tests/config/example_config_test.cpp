#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "config/app_config.h"
#include "config/yaml_file.h"

namespace velmora {
namespace {

const std::string kExample = std::string(VELMORA_SOURCE_DIR) + "/examples/velmora.yml";

TEST(ExampleConfigTest, DocumentsTheDefaultsOfEveryProgramKey) {
    AppConfig config;
    config.pg_step_size = -1;
    std::vector<std::string> problems;
    ASSERT_TRUE(read_program_config(kExample, config, problems));
    EXPECT_EQ(problems, std::vector<std::string>{});
    const AppConfig defaults;
    EXPECT_EQ(config.pg_step_size, defaults.pg_step_size);
    EXPECT_EQ(config.min_object_size, defaults.min_object_size);
    EXPECT_EQ(config.box_draw_color, defaults.box_draw_color);
    EXPECT_EQ(config.export_video_codec, defaults.export_video_codec);
    EXPECT_EQ(config.export_image_format, defaults.export_image_format);
    EXPECT_EQ(config.hotkey_left, defaults.hotkey_left);
    EXPECT_EQ(config.hotkey_ctrl, defaults.hotkey_ctrl);
    EXPECT_EQ(config.hotkey_return, defaults.hotkey_return);
    EXPECT_EQ(config.frame_cache_mb, defaults.frame_cache_mb);
}

TEST(ExampleConfigTest, ItsClassListsAreComplete) {
    cv::FileStorage fs;
    std::string error;
    ASSERT_TRUE(open_yaml_file(kExample, fs, error)) << error;
    std::vector<std::string> voc;
    std::vector<std::string> coco;
    fs["voc_classes"] >> voc;
    fs["coco_classes"] >> coco;
    ASSERT_EQ(voc.size(), 20u);
    ASSERT_EQ(coco.size(), 80u);
    EXPECT_EQ(voc.back(), "tvmonitor");
    EXPECT_EQ(coco[9], "traffic light");
    EXPECT_EQ(coco.back(), "toothbrush");
    EXPECT_EQ(node_text(fs["format1"]["delimiter"]), " ");
}

}  // namespace
}  // namespace velmora
