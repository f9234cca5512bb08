#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/panel_startup.h"
#include "app/workspace.h"
#include "platform/control_id.h"
#include "platform/message_tone.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/working_directory.h"

namespace velmora {
namespace {

// A panel started in a folder of its own holding the configuration file "velmora.yml".
class PanelStartupTest : public ::testing::Test {
  protected:
    // The temporary folder has to be current during the call, because initialize_panel gets no
    // path and looks for velmora.yml by its bare name.
    void start(const std::string& config) {
        dir.write("velmora.yml", config);
        const testing::WorkingDirectory in(dir.path());
        initialize_panel(ws);
    }

    std::vector<std::string> format_items() const {
        std::vector<std::string> texts;
        for (const ComboItem& item : ws.panel.items(kFormatCombo))
            texts.push_back(item.text);
        return texts;
    }

    testing::TempDir dir;
    testing::ScriptedPlatform platform;
    // Declared after platform, which its constructor takes: members are built in this order and
    // destroyed in reverse.
    Workspace ws{platform};
};

TEST_F(PanelStartupTest, BadKeysAndEntriesAreLeftOutAndNamedInOneMessage) {
    start(
        "hotkey_left: j\n"
        "box_color: red\n"
        "pg_step_size: 7\n"
        "format0: 5\n"
        "format1:\n"
        "  data_fmt: [cname, x1, y1, w, h]\n"
        "export_video_fps: fast\n"
        "min_object_size: 4\n");
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"velmora.yml: box_color ignored: needs three whole numbers "
                                       "0..255 such as [0, 255, 0]\n"
                                       "velmora.yml: export_video_fps ignored: not a number\n"
                                       "velmora.yml(format0): not a map of format keys"});
    EXPECT_FALSE(ws.busy.modal_open);
    EXPECT_EQ(ws.config.hotkey_left, 'J');
    EXPECT_EQ(ws.config.pg_step_size, 7);
    EXPECT_EQ(ws.config.min_object_size, 4);
    EXPECT_EQ(ws.config.box_draw_color, cv::Scalar(0, 255, 0, 0));
    EXPECT_DOUBLE_EQ(ws.config.export_video_fps, 10.0);
    EXPECT_EQ(format_items(),
              (std::vector<std::string>{"1. [cname,x1,y1,w,h]",
                                        "*add more formats by editing velmora.yml"}));
}

TEST_F(PanelStartupTest, AFileThatDoesNotParseIsNamedOnceWithItsLine) {
    start("pg_step_size: 7\nhotkey_left: j\n\ngt_file_ext: .txt\n");
    EXPECT_EQ(platform.messages, std::vector<std::string>{
                                     "velmora.yml line 4: Bad format of floating-point constant"});
    EXPECT_EQ(ws.config.pg_step_size, 30);
    EXPECT_EQ(ws.config.hotkey_left, 'A');
    EXPECT_EQ(format_items().size(), 3u);  // the two built-ins and the hint
}

TEST_F(PanelStartupTest, AFileNestedTooDeeplyIsRefusedBeforeItIsParsed) {
    // 50,000 nested brackets are far beyond the limit of 256; a parser that recurses per level
    // could run out of stack.
    start("pg_step_size: 7\nclasses: " + std::string(50'000, '[') + std::string(50'000, ']') +
          "\n");
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"velmora.yml: nested deeper than 256 levels"});
    EXPECT_EQ(ws.config.pg_step_size, 30);
    EXPECT_EQ(format_items().size(), 3u);
}

TEST_F(PanelStartupTest, AMissingFileIsNamedOnce) {
    const testing::WorkingDirectory in(dir.path());
    initialize_panel(ws);
    EXPECT_EQ(platform.messages, std::vector<std::string>{"cannot open file velmora.yml"});
}

struct BrokenConfig {
    const char* name;
    const char* text;
};

class BrokenConfigTest : public PanelStartupTest,
                         public ::testing::WithParamInterface<BrokenConfig> {};

// What the reader says of a file it cannot use in full is shown with the warning icon, however
// the reader or OpenCV's YAML parser words it.
TEST_P(BrokenConfigTest, TheStartMessageReportsAProblem) {
    start(GetParam().text);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(message_reports_problem(platform.messages[0])) << platform.messages[0];
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenConfigTest,
    ::testing::Values(
        BrokenConfig{"Empty", ""}, BrokenConfig{"NotANumber", "pg_step_size: many\n"},
        BrokenConfig{"OutOfRange", "box_line_width: 1.0e12\n"},
        BrokenConfig{"NegativeMemory", "frame_cache_mb: -1\n"},
        BrokenConfig{"ShortColour", "box_color: [1, 2]\n"},
        BrokenConfig{"ShortCodec", "export_video_codec: AB\n"},
        BrokenConfig{"UnnamedKey", "hotkey_left: \"\"\n"},
        BrokenConfig{"BadIndentation", "a:\n  b: 1\n c: 2\n"},
        BrokenConfig{"MissingComma", "b: [1 2]\n"}, BrokenConfig{"UnclosedQuote", "a: \"open\n"},
        BrokenConfig{"TopLevelSequence", "- a\n- b\n"},
        BrokenConfig{"UnknownClassesSet", "classes_set: nothing\n"},
        BrokenConfig{"UnknownExtension", "gt_file_ext: .doc\n"},
        BrokenConfig{"FormatNotAMap", "format0: 3\n"},
        BrokenConfig{"FormatWithoutFields", "format0:\n  name: x\n"},
        BrokenConfig{"PixelOrigin", "format0:\n  data_fmt: [fn]\n  pixel_origin: 5\n"},
        BrokenConfig{"TwoClassLists",
                     "format0:\n  data_fmt: [fn]\n  classes_set: a\n  classes_file: b.txt\n"
                     "a: [x]\n"},
        BrokenConfig{"AbsentClassesFile",
                     "format0:\n  data_fmt: [fn]\n  classes_file: absent.txt\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
