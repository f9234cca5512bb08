#include <gtest/gtest.h>

#include <sstream>

#include <opencv2/core.hpp>

#include "config/app_config.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::TempDir;

// Starts from a fresh AppConfig, so a key that is missing or refused shows its default in the
// result. The caller may pass read to learn whether the file was accepted.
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
    EXPECT_EQ(c.frame_cache_mb, 512);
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
        "hotkey_return: \"13\"\n"
        "frame_cache_mb: 64\n",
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
    EXPECT_EQ(c.frame_cache_mb, 64);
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
        // 77 is not the default 30, so the check shows that the value was left alone, not reset.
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

// Every field, to compare whole configurations.
std::string fields(const AppConfig& c) {
    std::ostringstream out;
    out << c.media_path_root << '|' << c.gt_path_root << '|' << c.auto_gt_load << '|'
        << c.pg_step_size << '|' << c.min_object_size << '|' << c.box_line_width << '|'
        << cv::Mat(c.box_color).t() << '|' << c.box_draw_color << '|' << c.export_video_fps << '|'
        << c.export_video_codec << '|' << c.export_image_format << '|' << c.highlight_width << '|'
        << c.cross_width << '|' << c.hotkey_left << '|' << c.hotkey_right << '|' << c.hotkey_pgup
        << '|' << c.hotkey_pgdn << '|' << c.hotkey_shift << '|' << c.hotkey_ctrl << '|'
        << c.hotkey_return << '|' << c.frame_cache_mb;
    return out.str();
}

// A value for every program key, none of them a default.
constexpr const char* kEveryKey =
    "media_path_root: /videos\n"
    "gt_path_root: /gt\n"
    "auto_gt_load: 1\n"
    "pg_step_size: 11\n"
    "min_object_size: 12\n"
    "box_line_width: 3\n"
    "box_color: [1, 2, 3]\n"
    "export_video_fps: 25.5\n"
    "export_video_codec: MJPG\n"
    "export_image_format: jpg\n"
    "highlight_width: 4\n"
    "cross_width: 5\n"
    "hotkey_left: b\n"
    "hotkey_right: c\n"
    "hotkey_pgup: \"33\"\n"
    "hotkey_pgdn: \"34\"\n"
    "hotkey_shift: f\n"
    "hotkey_ctrl: g\n"
    "hotkey_return: \"13\"\n"
    "frame_cache_mb: 100\n";

// Other values for a few keys, read after kEveryKey.
constexpr const char* kSomeKeys = "gt_path_root: /other\nhotkey_right: k\ncross_width: 9\n";

struct BadKeyCase {
    const char* key;
    const char* line;  // the key with a value that does not fit it
};

class BadKeyTest : public ::testing::TestWithParam<BadKeyCase> {};

// A re-read of a file with one bad key changes every other key and leaves that one as it was.
TEST_P(BadKeyTest, OnlyTheBadKeyIsIgnoredAndItIsNamed) {
    TempDir dir;
    AppConfig expected;
    ASSERT_TRUE(read_program_config(dir.write("velmora.yml", kEveryKey), expected));
    // The copy is taken before the second read, so expected and config both go from the kEveryKey
    // values to those in kSomeKeys, and only the bad line can make them differ.
    AppConfig config = expected;
    ASSERT_TRUE(read_program_config(dir.write("velmora.yml", kSomeKeys), expected));

    // None of the bad keys occurs in kSomeKeys, so the file has no key twice. A case for
    // gt_path_root, hotkey_right or cross_width would break that.
    const std::string path =
        dir.write("velmora.yml", std::string(kSomeKeys) + GetParam().line + "\n");
    std::vector<std::string> problems;
    EXPECT_TRUE(read_program_config(path, config, problems));
    EXPECT_EQ(fields(config), fields(expected));
    ASSERT_EQ(problems.size(), 1u);
    const std::string named = path + ": " + GetParam().key + " ignored: ";
    EXPECT_EQ(problems[0].substr(0, named.size()), named);
}

INSTANTIATE_TEST_SUITE_P(
    ReadProgramConfig, BadKeyTest,
    ::testing::Values(BadKeyCase{"box_color", "box_color: red"},
                      BadKeyCase{"box_color", "box_color: [a, b, c]"},
                      BadKeyCase{"box_color", "box_color: [[1], 2, 3]"},
                      BadKeyCase{"box_color", "box_color: {b: 1, g: 2, r: 3}"},
                      BadKeyCase{"box_color", "box_color: [1.5, 2, 3]"},
                      BadKeyCase{"box_color", "box_color: [0, 0, 256]"},
                      BadKeyCase{"box_color", "box_color: [255, 0]"},
                      BadKeyCase{"pg_step_size", "pg_step_size: many"},
                      BadKeyCase{"min_object_size", "min_object_size: [4]"},
                      BadKeyCase{"box_line_width", "box_line_width: 1e20"},
                      BadKeyCase{"auto_gt_load", "auto_gt_load: yes"},
                      BadKeyCase{"export_video_fps", "export_video_fps: fast"},
                      BadKeyCase{"media_path_root", "media_path_root: 12"},
                      BadKeyCase{"export_image_format", "export_image_format: [png]"},
                      BadKeyCase{"hotkey_left", "hotkey_left: 37"},
                      BadKeyCase{"hotkey_pgup", "hotkey_pgup: Left"},
                      BadKeyCase{"hotkey_return", "hotkey_return: \"300\""},
                      BadKeyCase{"frame_cache_mb", "frame_cache_mb: -1"},
                      BadKeyCase{"frame_cache_mb", "frame_cache_mb: plenty"},
                      BadKeyCase{"frame_cache_mb", "frame_cache_mb: 1e12"}),
    [](const auto& info) { return info.param.key + std::to_string(info.index); });

TEST(ReadProgramConfigTest, ACodecOfAnotherLengthFallsBackToXvidAndIsNamed) {
    for (const char* line : {"export_video_codec: H264X\n", "export_video_codec: \"\"\n",
                             "export_video_codec: 1234\n"}) {
        TempDir dir;
        AppConfig config;
        // Starting from MJPG shows that the old codec is replaced, where other bad keys would keep
        // it. The unquoted 1234 has four characters but is a number, and so is refused too.
        config.export_video_codec = "MJPG";
        std::vector<std::string> problems;
        const std::string path = dir.write("velmora.yml", line);
        EXPECT_TRUE(read_program_config(path, config, problems));
        EXPECT_EQ(config.export_video_codec, "XVID") << line;
        EXPECT_EQ(problems, std::vector<std::string>{
                                path + ": export_video_codec ignored: needs four characters such "
                                       "as MJPG; XVID is used"});
    }
}

TEST(ReadProgramConfigTest, AFileItCannotUseIsNamedOnceAndChangesNothing) {
    TempDir dir;
    const std::string too_deep =
        "pg_step_size: 5\nbox_color: " + std::string(50'000, '[') + std::string(50'000, ']');
    // The first content fails while parsing, the second is a list instead of a map of keys, and
    // the third nests 50,000 levels. The pg_step_size ahead of the error is dropped as well, so no
    // half-read file reaches the configuration.
    for (const std::string& content : {std::string("pg_step_size: 5\ngt_file_ext: .txt\n"),
                                       std::string("- pg_step_size\n"), too_deep}) {
        AppConfig config;
        std::vector<std::string> problems;
        const std::string path = dir.write("velmora.yml", content);
        EXPECT_FALSE(read_program_config(path, config, problems));
        EXPECT_EQ(fields(config), fields(AppConfig()));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].substr(0, path.size()), path);
    }
    // A missing file is no problem: the defaults simply hold.
    AppConfig config;
    std::vector<std::string> problems;
    // A false result with no problem listed is how a caller recognises a missing file.
    EXPECT_FALSE(read_program_config(dir.file("absent.yml"), config, problems));
    EXPECT_TRUE(problems.empty());
}

struct CodecCase {
    const char* yaml;
    const char* expected;
};

class CodecTest : public ::testing::TestWithParam<CodecCase> {};

TEST_P(CodecTest, OnlyFourLetterCodesAreTaken) {
    // The read starts from the default, which is also XVID, so these cases cannot tell a kept
    // codec from the fallback; the test that starts from MJPG can.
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
    // 0, 255, 0 is the default, so that result means the colour was refused as a whole: [10, -1,
    // 0] does not even keep its 10. Too few and too many components are refused alike.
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
    // Overwrites the same file. The two keys no longer in it keep 5 and 'J', so a caller who wants
    // defaults back must start from a new AppConfig.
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
    // No accepted text in the table stands for 99, so 99 means the current code was kept.
    EXPECT_EQ(parse_hotkey(GetParam().text, 99), GetParam().expected);
}

// A single letter gives its capital: z is 90. Other text is read as a number and taken from 1 to
// 254. Reading stops at the first character that is not a digit, so "40abc" gives 40, while "0x25"
// gives 0 and is refused. "5" is code 5, not the code of the character 5. A number too large for
// the type keeps the current code as well.
INSTANTIATE_TEST_SUITE_P(
    Config, ParseHotkeyTest,
    ::testing::Values(HotkeyCase{"a", 65}, HotkeyCase{"A", 65}, HotkeyCase{"z", 90},
                      HotkeyCase{"37", 37}, HotkeyCase{"5", 5}, HotkeyCase{"+", 99},
                      HotkeyCase{"0", 99}, HotkeyCase{"300", 99}, HotkeyCase{"254", 254},
                      HotkeyCase{"255", 99}, HotkeyCase{"-5", 99}, HotkeyCase{"+7", 7},
                      HotkeyCase{"0x25", 99}, HotkeyCase{"Left", 99}, HotkeyCase{"", 99},
                      HotkeyCase{"40abc", 40}, HotkeyCase{"99999999999999999999999", 99}));

TEST(EnsureTrailingSeparatorTest, AddsOneSlash) {
    // A path that ends in a slash is returned unchanged, so applying the function twice adds
    // nothing; an empty path becomes the root.
    EXPECT_EQ(ensure_trailing_separator("/videos"), "/videos/");
    EXPECT_EQ(ensure_trailing_separator("/videos/"), "/videos/");
    EXPECT_EQ(ensure_trailing_separator(""), "/");
    EXPECT_EQ(ensure_trailing_separator("rel"), "rel/");
}

}  // namespace
}  // namespace velmora
