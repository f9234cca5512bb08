#include <gtest/gtest.h>

#include "config/app_config.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::TempDir;

AppConfig read_from(const std::string& yaml, bool* read = nullptr) {
    TempDir dir;
    AppConfig config;
    const bool ok = read_program_config(dir.write("velmora.yml", yaml), config);
    if (read) *read = ok;
    return config;
}

void expect_defaults(const AppConfig& c) {
    EXPECT_EQ(c.media_path_root, "");
    EXPECT_EQ(c.gt_path_root, "");
    EXPECT_FALSE(c.auto_gt_load);
    EXPECT_EQ(c.pg_step_size, 30);
    EXPECT_EQ(c.min_object_size, 10);
    EXPECT_EQ(c.box_line_width, 2);
    EXPECT_EQ(c.box_draw_color, cv::Scalar(0, 255, 0, 0));
    EXPECT_DOUBLE_EQ(c.export_video_fps, 10.0);
    EXPECT_EQ(c.export_video_codec, "XVID");
    EXPECT_EQ(c.export_image_format, "png");
    EXPECT_EQ(c.highlight_width, 2);
    EXPECT_EQ(c.cross_width, 1);
    EXPECT_EQ(c.hotkey_left, 'A');
    EXPECT_EQ(c.hotkey_right, 'D');
    EXPECT_EQ(c.hotkey_pgup, 'Q');
    EXPECT_EQ(c.hotkey_pgdn, 'E');
    EXPECT_EQ(c.hotkey_shift, 'S');
    EXPECT_EQ(c.hotkey_ctrl, 'W');
    EXPECT_EQ(c.hotkey_return, ' ');
}

TEST(ReadProgramConfigTest, WithoutAFileEveryDefaultHolds) {
    TempDir dir;
    AppConfig config;
    EXPECT_FALSE(read_program_config(dir.file("absent.yml"), config));
    EXPECT_FALSE(read_program_config("", config));
    expect_defaults(config);
}

TEST(ReadProgramConfigTest, ReadsEveryKey) {
    bool read = false;
    const AppConfig c = read_from(
        "%YAML:1.0\n"
        "media_path_root: /data/videos\n"
        "gt_path_root: \"/data/gt/\"\n"
        "auto_gt_load: 1\n"
        "pg_step_size: 100\n"
        "min_object_size: 4\n"
        "box_line_width: 3\n"
        "box_color: [255, 0, 0]\n"
        "export_video_fps: 29.97\n"
        "export_video_codec: MJPG\n"
        "export_image_format: jpg\n"
        "highlight_width: 5\n"
        "cross_width: 2\n"
        "hotkey_left: z\n"
        "hotkey_right: X\n"
        "hotkey_pgup: \"33\"\n"
        "hotkey_pgdn: \"34\"\n"
        "hotkey_shift: \"16\"\n"
        "hotkey_ctrl: \"17\"\n"
        "hotkey_return: \"13\"\n",
        &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(c.media_path_root, "/data/videos/");
    EXPECT_EQ(c.gt_path_root, "/data/gt/");
    EXPECT_TRUE(c.auto_gt_load);
    EXPECT_EQ(c.pg_step_size, 100);
    EXPECT_EQ(c.min_object_size, 4);
    EXPECT_EQ(c.box_line_width, 3);
    EXPECT_EQ(c.box_draw_color, cv::Scalar(255, 0, 0, 0));
    EXPECT_DOUBLE_EQ(c.export_video_fps, 29.97);
    EXPECT_EQ(c.export_video_codec, "MJPG");
    EXPECT_EQ(c.export_image_format, "jpg");
    EXPECT_EQ(c.highlight_width, 5);
    EXPECT_EQ(c.cross_width, 2);
    EXPECT_EQ(c.hotkey_left, 'Z');
    EXPECT_EQ(c.hotkey_right, 'X');
    EXPECT_EQ(c.hotkey_pgup, 33);
    EXPECT_EQ(c.hotkey_pgdn, 34);
    EXPECT_EQ(c.hotkey_shift, 16);
    EXPECT_EQ(c.hotkey_ctrl, 17);
    EXPECT_EQ(c.hotkey_return, 13);
}

TEST(ReadProgramConfigTest, PlainYamlWithoutTheDirectiveIsRead) {
    bool read = false;
    const AppConfig c = read_from("pg_step_size: 12\nexport_image_format: bmp\n", &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(c.pg_step_size, 12);
    EXPECT_EQ(c.export_image_format, "bmp");
}

TEST(ReadProgramConfigTest, AFileThatIsNotYamlChangesNothing) {
    for (const char* content :
         {"pg_step_size: [1, 2\n", "%YAML:1.0\n: : :\n  - ]\n", "\x01\x02\xff\xfe garbage {{{"}) {
        SCOPED_TRACE(content);
        TempDir dir;
        AppConfig config;
        config.pg_step_size = 77;
        EXPECT_FALSE(read_program_config(dir.write("velmora.yml", content), config));
        EXPECT_EQ(config.pg_step_size, 77);
        EXPECT_EQ(config.hotkey_left, 'A');
    }
}

TEST(ReadProgramConfigTest, AnEmptyFileKeepsEveryValue) {
    AppConfig config;
    config.pg_step_size = 77;
    TempDir dir;
    read_program_config(dir.write("velmora.yml", ""), config);
    EXPECT_EQ(config.pg_step_size, 77);
    expect_defaults(read_from(""));
}

TEST(ReadProgramConfigTest, ValuesOfTheWrongKindReadAsEmptyText) {
    const AppConfig c = read_from(
        "media_path_root: 12\n"
        "export_video_codec: 1234\n"
        "export_image_format: [png]\n"
        "hotkey_left: 37\n");
    EXPECT_EQ(c.media_path_root, "");
    EXPECT_EQ(c.export_video_codec, "XVID");
    EXPECT_EQ(c.export_image_format, "");
    EXPECT_EQ(c.hotkey_left, 'A');  // an unquoted number is not text
}

struct CodecCase {
    const char* yaml;
    const char* expected;
};

class CodecTest : public ::testing::TestWithParam<CodecCase> {};

TEST_P(CodecTest, OnlyFourLetterCodesAreTaken) {
    EXPECT_EQ(read_from(GetParam().yaml).export_video_codec, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(ReadProgramConfig, CodecTest,
                         ::testing::Values(CodecCase{"export_video_codec: MJPG\n", "MJPG"},
                                           CodecCase{"export_video_codec: H264X\n", "XVID"},
                                           CodecCase{"export_video_codec: \"\"\n", "XVID"},
                                           CodecCase{"export_video_codec: avc1\n", "avc1"}));

struct ColorCase {
    const char* yaml;
    cv::Scalar expected;
};

class BoxColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(BoxColorTest, OnlyThreeComponentsInRangeSetTheColour) {
    EXPECT_EQ(read_from(GetParam().yaml).box_draw_color, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ReadProgramConfig, BoxColorTest,
    ::testing::Values(ColorCase{"box_color: [255, 0, 0]\n", cv::Scalar(255, 0, 0, 0)},
                      ColorCase{"box_color: [0, 0, 255]\n", cv::Scalar(0, 0, 255, 0)},
                      ColorCase{"box_color: [0, 0, 256]\n", cv::Scalar(0, 255, 0, 0)},
                      ColorCase{"box_color: [10, -1, 0]\n", cv::Scalar(0, 255, 0, 0)},
                      ColorCase{"box_color: [255, 0]\n", cv::Scalar(0, 255, 0, 0)},
                      ColorCase{"box_color: [1, 2, 3, 4]\n", cv::Scalar(0, 255, 0, 0)},
                      ColorCase{"box_color: 7\n", cv::Scalar(0, 255, 0, 0)}));

TEST(ReadProgramConfigTest, ARereadKeepsTheLastValueOfARemovedKey) {
    TempDir dir;
    AppConfig config;
    const std::string path = dir.write("velmora.yml", "pg_step_size: 5\nhotkey_left: j\n");
    ASSERT_TRUE(read_program_config(path, config));
    dir.write("velmora.yml", "min_object_size: 20\n");
    ASSERT_TRUE(read_program_config(path, config));
    EXPECT_EQ(config.pg_step_size, 5);
    EXPECT_EQ(config.hotkey_left, 'J');
    EXPECT_EQ(config.min_object_size, 20);
}

struct HotkeyCase {
    const char* text;
    int expected;  // with a current code of 99
};

class ParseHotkeyTest : public ::testing::TestWithParam<HotkeyCase> {};

TEST_P(ParseHotkeyTest, GivesTheCodeOrKeepsTheCurrentOne) {
    EXPECT_EQ(parse_hotkey(GetParam().text, 99), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Config, ParseHotkeyTest,
    ::testing::Values(HotkeyCase{"a", 65}, HotkeyCase{"A", 65}, HotkeyCase{"z", 90},
                      HotkeyCase{"37", 37}, HotkeyCase{"5", 5}, HotkeyCase{"+", 99},
                      HotkeyCase{"0", 99}, HotkeyCase{"300", 99}, HotkeyCase{"254", 254},
                      HotkeyCase{"255", 99}, HotkeyCase{"-5", 99}, HotkeyCase{"+7", 7},
                      HotkeyCase{"0x25", 99}, HotkeyCase{"Left", 99}, HotkeyCase{"", 99},
                      HotkeyCase{"40abc", 40}, HotkeyCase{"99999999999999999999999", 99}));

TEST(EnsureTrailingSeparatorTest, AddsOneSlash) {
    EXPECT_EQ(ensure_trailing_separator("/videos"), "/videos/");
    EXPECT_EQ(ensure_trailing_separator("/videos/"), "/videos/");
    EXPECT_EQ(ensure_trailing_separator(""), "/");
    EXPECT_EQ(ensure_trailing_separator("rel"), "rel/");
}

}  // namespace
}  // namespace velmora
