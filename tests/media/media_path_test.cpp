#include <gtest/gtest.h>

#include <algorithm>

#include "app/media_open.h"
#include "media/media_path.h"

namespace velmora {
namespace {

struct SplitCase {
    const char* path;
    MediaPath expected;
};

class SplitMediaPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitMediaPathTest, SplitsIntoTheNamedParts) {
    const SplitCase& c = GetParam();
    const MediaPath parts = split_media_path(c.path);
    EXPECT_EQ(parts.folder, c.expected.folder);
    EXPECT_EQ(parts.folder_name, c.expected.folder_name);
    EXPECT_EQ(parts.file_name, c.expected.file_name);
    EXPECT_EQ(parts.base_name, c.expected.base_name);
    EXPECT_EQ(parts.extension, c.expected.extension);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SplitMediaPathTest,
    ::testing::Values(
        SplitCase{"/data/cam1/clip.avi", {"/data/cam1", "cam1", "clip.avi", "clip", "avi"}},
        SplitCase{"clip.avi", {"", "", "clip.avi", "clip", "avi"}},
        SplitCase{"/clip.avi", {"", "", "clip.avi", "clip", "avi"}},
        SplitCase{"cam1/clip.avi", {"cam1", "", "clip.avi", "clip", "avi"}},
        SplitCase{"/data/archive.tar.gz", {"/data", "data", "archive.tar.gz", "archive.tar", "gz"}},
        SplitCase{"/data/v1.2/README", {"/data/v1.2", "v1.2", "README", "README", ""}},
        SplitCase{"/data/.hidden", {"/data", "data", ".hidden", "", "hidden"}}));

TEST(IsImageFileTest, JudgesByTheLowerCasedExtensionOfNamesOfFiveOrMoreCharacters) {
    const std::pair<const char*, bool> cases[] = {
        {"photo.JPG", true},    {"/data/scan.TiFf", true}, {"a.png", true},
        {"ab.sr", true},        {"x.sr", false},           {".png", false},
        {"photo.webp", false},  {"clip.avi", false},       {"png.backup", false},
        {"noextension", false}, {"image.jpg.txt", false},  {"", false},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(is_image_file(path), expected) << path;
}

TEST(NaturalLessTest, SortsAFolderByNumberThenLettersIgnoringCase) {
    std::vector<std::string> names = {"a.jpg", "10.jpg", "B.jpg", "9.jpg"};
    std::sort(names.begin(), names.end(), natural_less);
    EXPECT_EQ(names, (std::vector<std::string>{"9.jpg", "10.jpg", "a.jpg", "B.jpg"}));
}

TEST(NaturalLessTest, ComparesPairsByTheNameOrderRules) {
    struct Case {
        const char* a;
        const char* b;
        bool a_first;
        bool b_first;
    };
    const Case cases[] = {
        {"img2.png", "img10.png", true, false},
        {"10a.png", "b.png", true, false},
        {"IMG3.png", "img3.png", false, false},  // equivalent
        {"007.png", "7.png", false, false},      // equal numbers
        {"7.png", "7a.png", true, false},        // '.' before 'A'
        {"frame9", "frame10", true, false},
        {"x", "x1", true, false},  // a name that ends first sorts first
        {"", "a", true, false},
        {"", "", false, false},
        {"99999999999999999999.png", "200000000000000000000.png", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(natural_less(c.a, c.b), c.a_first) << c.a << " < " << c.b;
        EXPECT_EQ(natural_less(c.b, c.a), c.b_first) << c.b << " < " << c.a;
    }
}

TEST(FolderNameTest, ARootFolderHasNoNameAndItsWindowIsCalledImglist) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/cam1", "cam1"},
        {"/data/cam1/", "cam1"},
        {"/", ""},
    };
    for (const auto& [folder, name] : cases)
        EXPECT_EQ(picked_folder_name(folder), name) << folder;
    EXPECT_EQ(window_name_for_folder(""), "imglist");
    EXPECT_EQ(window_name_for_folder("cam1"), "cam1");
}

}  // namespace
}  // namespace velmora
