// Records whose text fields repeat or run long: written whole, in one frame's file and in
// one file for the whole media.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gt_test_support.h"

namespace velmora {
namespace {

using testing::GtIoFixture;
using testing::pixel_frame;

struct RepeatedFieldCase {
    const char* name;
    std::vector<std::string> tokens;
    std::string delimiter;
    std::size_t label_length;
    std::string image_name;
};

class RepeatedTextFieldTest : public ::testing::TestWithParam<RepeatedFieldCase> {};

// The line the format gives for a box at (1, 2, 3, 4), built field by field.
std::string expected_line(const RepeatedFieldCase& c, const std::string& label) {
    std::string line;
    for (std::size_t k = 0; k < c.tokens.size(); ++k) {
        if (k > 0) line += c.delimiter;
        const std::string& token = c.tokens[k];
        if (token == "cname") line += label;
        if (token == "iname") line += c.image_name;
        if (token == "x1") line += "1";
        if (token == "y1") line += "2";
        if (token == "w") line += "3";
        if (token == "h") line += "4";
    }
    return line + "\n";
}

TEST_P(RepeatedTextFieldTest, EveryOccurrenceIsWrittenWhole) {
    const RepeatedFieldCase& c = GetParam();
    GtIoFixture f;
    const int format = f.add_format(c.tokens, c.delimiter);
    const std::string label(c.label_length, 'L');
    const std::string line = expected_line(c, label);

    std::string separate;
    const FrameGt frame = pixel_frame(640, 480, {{1, 2, 3, 4, label}});
    EXPECT_EQ(f.io.save_text_separate(separate, format, 0, frame, c.image_name), 0);
    EXPECT_EQ(separate, line);

    GtSequence sequence;
    sequence.resize(3);
    sequence[1] = frame;
    sequence[2] = frame;
    const std::vector<std::string> names = {"x.jpg", c.image_name, c.image_name};
    std::string merged;
    const MediaKind kind = c.image_name.empty() ? MediaKind::Video : MediaKind::ImageFolder;
    EXPECT_EQ(f.io.save_text_merged(append_to(merged), format, kind, names, sequence), 0);
    EXPECT_EQ(merged, line + line);
    EXPECT_TRUE(f.messages().empty()) << f.platform.last_message();
}

INSTANTIATE_TEST_SUITE_P(
    Text, RepeatedTextFieldTest,
    ::testing::Values(
        RepeatedFieldCase{"label_twice", {"cname", "cname", "x1", "y1", "w", "h"}, ",", 300, ""},
        RepeatedFieldCase{"label_thrice_wide_delimiter",
                          {"cname", "x1", "cname", "y1", "cname", "w", "h"},
                          " | ",
                          250,
                          ""},
        RepeatedFieldCase{"image_name_twice",
                          {"iname", "iname", "cname", "x1", "y1", "w", "h"},
                          ";",
                          200,
                          std::string(200, 'i') + ".jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
