// Records whose text fields repeat or run long: written whole, in one frame's file and in
// one file for the whole media.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gt_test_support.h"

namespace velmora {
namespace {

using testing::GtIoFixture;
using testing::pixel_frame;
using testing::summary;

// Between the "3," before it and the ",1,2,5,5" after it, a label this long gives a line of 2 +
// 1100 + 8 = 1110 characters, past the 1023 a reader takes. The expected message of that case
// quotes 1110, so the two have to change together.
const int kLongLabel = 1100;

// A format in which a text field occurs more than once. The lengths keep each line under the 1023
// characters a reader takes, because the output is loaded again: three labels of 250, seven
// delimiters of three characters and five digits make 750 + 21 + 5 = 776.
struct RepeatedFieldCase {
    const char* name;
    std::vector<std::string> tokens;
    std::string delimiter;
    std::size_t label_length;
    // Empty makes the media a video; otherwise this is the image of frame 2 and the media is an
    // image folder.
    std::string image_name;
};

class RepeatedTextFieldTest : public ::testing::TestWithParam<RepeatedFieldCase> {};

// The line the format gives for a box at (1, 2, 3, 4) on frame 2, built field by field.
std::string expected_line(const RepeatedFieldCase& c, const std::string& label) {
    std::string line;
    for (std::size_t k = 0; k < c.tokens.size(); ++k) {
        // Delimiters stand only between fields, so n tokens give n - 1 of them. A token that
        // occurs again appends its whole text again, which is what the writers are held to.
        if (k > 0) line += c.delimiter;
        const std::string& token = c.tokens[k];
        if (token == "fn") line += "2";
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
    // The two boxes are equal on purpose: each must produce its own line, so the expected text is
    // the same line twice, and both must come back when the text is loaded.
    const FrameGt frame = pixel_frame(640, 480, {{1, 2, 3, 4, label}, {1, 2, 3, 4, label}});
    EXPECT_EQ(f.io.save_text_separate(separate, format, 2, frame, c.image_name), 0);
    EXPECT_EQ(separate, line + line);

    GtSequence sequence;
    // Frames 0 and 1 stay without boxes and add nothing to the merged text, so it must equal the
    // one-frame text exactly.
    sequence.resize(3);
    sequence[2] = frame;
    // Names are matched to frames by index, so the image name of the case has to be third to
    // belong to frame 2.
    const std::vector<std::string> names = {"x.jpg", "y.jpg", c.image_name};
    std::string merged;
    const MediaKind kind = c.image_name.empty() ? MediaKind::Video : MediaKind::ImageFolder;
    EXPECT_EQ(f.io.save_text_merged(append_to(merged), format, kind, names, sequence), 0);
    EXPECT_EQ(merged, line + line);
    EXPECT_TRUE(f.messages().empty()) << f.platform.last_message();

    // What was written reads back.
    FrameGt loaded;
    std::istringstream in(separate);
    EXPECT_EQ(f.io.load_text_separate(in, format, loaded), 0) << f.platform.last_message();
    EXPECT_EQ(summary(loaded), summary(frame));
}

INSTANTIATE_TEST_SUITE_P(
    Text, RepeatedTextFieldTest,
    ::testing::Values(
        RepeatedFieldCase{
            "label_twice", {"fn", "cname", "cname", "x1", "y1", "w", "h"}, ",", 300, ""},
        RepeatedFieldCase{"label_thrice_wide_delimiter",
                          {"cname", "x1", "cname", "y1", "fn", "cname", "w", "h"},
                          " | ",
                          250,
                          ""},
        RepeatedFieldCase{"image_name_twice",
                          {"iname", "iname", "cname", "x1", "y1", "w", "h"},
                          ";",
                          200,
                          std::string(200, 'i') + ".jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- records a reader would refuse or read differently are not written

struct UnwritableCase {
    const char* name;
    // The order matters as much as the set: an empty label is refused for a different reason when
    // it is the last field than when it sits between two delimiters.
    std::vector<std::string> tokens;
    std::string delimiter;
    GtBox box;
    std::string image_name;  // of frame 3; empty: a video
    // The full text, expected once from the one-frame writer and once from the merged writer, in
    // the same words.
    std::string message;
    // Picks the XML writers instead of the text writers. It comes last with a default, so the text
    // cases can leave it out.
    bool xml = false;
};

// Only the cases about the int range pass x and w: 2147483600 + 100 = 2147483700 lies past the
// largest 32-bit int, 2147483647, so the right edge cannot be expressed although x and w each can.
GtBox box_of(std::string label, int x = 1, int w = 5) {
    GtBox box;
    box.x = x;
    box.y = 2;
    box.w = w;
    box.h = 5;
    box.label = std::move(label);
    return box;
}

class UnwritableRecordTest : public ::testing::TestWithParam<UnwritableCase> {};

// Frame 3 alone holds the bad box. Frame 1 has a good one before it, so the merged writer must
// still refuse when an earlier frame is writable, and its message must name frame 3 rather than
// the first frame with boxes.
TEST_P(UnwritableRecordTest, IsRefusedByEveryWriterNamingTheFrame) {
    const UnwritableCase& c = GetParam();
    GtIoFixture f;
    const int format = f.add_format(c.tokens, c.delimiter);
    // The messages quote the format by this name, so the expected texts depend on it.
    f.io.formats[format].name = "label id box";
    GtSequence sequence;
    sequence.resize(4);
    for (FrameGt& frame : sequence.frames)
        frame = pixel_frame(640, 480, {});
    sequence[1] = pixel_frame(640, 480, {{1, 2, 5, 5, "fine"}});
    sequence[3].append_copy(c.box, 0.0, false, -1);
    const bool video = c.image_name.empty();
    const MediaKind kind = video ? MediaKind::Video : MediaKind::ImageFolder;
    const std::vector<std::string> names = {"a.jpg", "b.jpg", "c.jpg", c.image_name};

    // Filled beforehand so that a refusal can be told from a write of nothing: the one-frame
    // writers must leave the string as it was.
    std::string separate = "kept";
    std::string merged;
    if (c.xml) {
        // The XML messages put the file name in brackets after the frame number, for a video too,
        // hence "frame 3 (v.avi)". The text writers get the empty image name of a video and report
        // just "frame 3".
        const std::string file_name = video ? "v.avi" : c.image_name;
        EXPECT_EQ(f.io.save_xml_separate(separate, format, 3, sequence[3], "m", file_name, "/m/f"),
                  2);
        EXPECT_EQ(f.io.save_xml_merged(append_to(merged), format, kind, names, sequence, "/m/", "m",
                                       "v.avi"),
                  2);
    } else {
        EXPECT_EQ(f.io.save_text_separate(separate, format, 3, sequence[3], c.image_name), 2);
        EXPECT_EQ(f.io.save_text_merged(append_to(merged), format, kind, names, sequence), 2);
    }
    EXPECT_EQ(separate, "kept");
    EXPECT_EQ(f.messages(), (std::vector<std::string>{c.message, c.message}));
}

const std::vector<std::string> kLabelIdBox = {"cname", "id", "x1", "y1", "w", "h"};
// The label is the second field here, with a delimiter on either side, so a label that is empty or
// holds the delimiter would shift the fields after it.
const std::vector<std::string> kFrameLabelBox = {"fn", "cname", "x1", "y1", "w", "h"};

// The message for the constant field names no frame, because the fault lies in the format and not
// in a box. Bytes that cannot be shown appear escaped, such as \x0A for the line break. In
// "caf\xE9" the last byte opens a UTF-8 sequence that nothing continues, so the label is not valid
// text for an XML file.
INSTANTIATE_TEST_SUITE_P(
    Text, UnwritableRecordTest,
    ::testing::Values(
        UnwritableCase{"label_holding_the_delimiter", kFrameLabelBox, " ", box_of("traffic light"),
                       "",
                       "Save failed: frame 3: the label 'traffic light' holds the delimiter ' ' of "
                       "the format label id box"},
        UnwritableCase{"label_holding_a_wide_delimiter", kFrameLabelBox, "::", box_of("a::b"), "",
                       "Save failed: frame 3: the label 'a::b' holds the delimiter '::' of the "
                       "format label id box"},
        UnwritableCase{
            "label_holding_a_line_break", kFrameLabelBox, ",", box_of("a\nb"), "",
            "Save failed: frame 3: the label 'a\\x0Ab' holds a line break or a NUL byte"},
        UnwritableCase{"label_starting_with_a_space", kFrameLabelBox, ",", box_of(" car"), "",
                       "Save failed: frame 3: the label ' car' starts with a space, which the "
                       "reader drops"},
        UnwritableCase{"empty_label_between_spaces", kFrameLabelBox, " ", box_of(""), "",
                       "Save failed: frame 3: the label is empty, which the delimiter ' ' of the "
                       "format label id box cannot keep"},
        UnwritableCase{"empty_label_at_the_end_of_the_line",
                       {"fn", "x1", "y1", "w", "h", "cname"},
                       ",",
                       box_of(""),
                       "",
                       "Save failed: frame 3: the label is empty, which the last field of the "
                       "format label id box cannot keep"},
        UnwritableCase{"image_name_holding_the_delimiter",
                       {"iname", "cname", "x1", "y1", "w", "h"},
                       " ",
                       box_of("car"),
                       "my dog.jpg",
                       "Save failed: frame 3 (my dog.jpg): the image name 'my dog.jpg' holds the "
                       "delimiter ' ' of the format label id box"},
        UnwritableCase{"line_longer_than_a_reader_takes", kFrameLabelBox, ",",
                       box_of(std::string(kLongLabel, 'x')), "",
                       "Save failed: frame 3: a line of 1110 characters is longer than the 1023 a "
                       "reader takes"},
        UnwritableCase{"right_edge_past_the_int_range", kFrameLabelBox, ",",
                       box_of("car", 2147483600, 100), "",
                       "Save failed: frame 3: the box (x 2147483600, y 2, w 100, h 5) has no pixel "
                       "coordinates a reader takes"},
        UnwritableCase{"constant_holding_the_delimiter",
                       {"fn", "cname", "x1", "y1", "w", "h", "const:a b"},
                       " ",
                       box_of("car"),
                       "",
                       "Save failed: the constant field 'a b' holds the delimiter ' ' of the "
                       "format label id box"},
        UnwritableCase{
            "label_that_is_no_utf8", kFrameLabelBox, ",", box_of("caf\xE9"), "",
            "Save failed: frame 3 (v.avi): the label 'caf\\xE9' is not valid UTF-8 text an XML "
            "file can hold",
            true},
        UnwritableCase{"label_with_a_control_character", kFrameLabelBox, ",", box_of("a\x01"),
                       "b.png",
                       "Save failed: frame 3 (b.png): the label 'a\\x01' is not valid UTF-8 text "
                       "an XML file can hold",
                       true},
        UnwritableCase{
            "xml_right_edge_past_the_int_range", kFrameLabelBox, ",",
            box_of("car", 2147483600, 100), "",
            "Save failed: frame 3 (v.avi): the box (x 2147483600, y 2, w 100, h 5) has no pixel "
            "coordinates a reader takes",
            true}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the refused labels: a two-byte and a four-byte UTF-8 character are valid
// text, and the markup characters between them can be escaped, so the label must come back
// unchanged.
TEST(UnwritableRecordTest, Utf8LabelsAndEscapedMarkupAreWrittenToXml) {
    GtIoFixture f;
    const int format = f.add_format({"cname", "x1", "y1", "w", "h"});
    const FrameGt frame = pixel_frame(640, 480, {{1, 2, 5, 5, "caf\xC3\xA9 <&> \xF0\x9F\x9A\x97"}});
    std::string out;
    ASSERT_EQ(f.io.save_xml_separate(out, format, 0, frame, "m", "f", "/m/f"), 0);
    FrameGt loaded;
    std::istringstream in(out);
    ASSERT_EQ(f.io.load_xml_separate(in, format, loaded), 0);
    EXPECT_EQ(summary(loaded), summary(frame));
}

}  // namespace
}  // namespace velmora
