/*
 * Feeds ground truth text from memory through the loaders and savers and compares boxes, messages,
 * return codes and dirty flags. A test registers a format as a list of column tokens and a
 * delimiter, and passes the resulting index to the io object of its fixture. The separate
 * functions work on one frame, while the merged ones spread lines over a sequence by frame number
 * or image name. A load replaces the old boxes when it succeeds and must change nothing when it
 * fails, so targets often start with a known box. Fractional coordinates stay fractions after
 * loading until resolve_normalized turns them into pixels with the image size.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gt_test_support.h"

namespace velmora {
namespace {

using testing::BoxSummary;
using testing::GtIoFixture;
using testing::pixel_frame;
using testing::summary;

// The box a frame holds before a load, given as x, y, width, height, label and id. It must be gone
// after a successful load and still be there after a failed one.
const BoxSummary kOld{1, 2, 3, 4, "old", 9};

// One text and its outcome. An empty message selects the success checks, in which boxes counts and
// result is not used; otherwise message and result count and boxes is not used.
struct ReadCase {
    const char* name;
    // The tokens name the columns from left to right, so their order must match the order of the
    // values in the content.
    std::vector<std::string> tokens;
    std::string delimiter;
    // Some literals are cut in two after an escape. Without the cut, \xBF would take the following
    // 2 as another hex digit, and \0 would take the following 0 as another octal digit. Text with
    // NUL bytes also needs its length given, here 4 + 9 = 13, because a string built from a plain
    // literal ends at the first NUL.
    std::string content;
    std::vector<BoxSummary> boxes;  // expected when `message` is empty
    // Messages about a bad box show the derived values, not the text. Corners 10 and 5 give w = 5
    // - 10 = -5, and a centre of 1e999 with a width of 0.5 gives nx = inf. A field that is no
    // number is named with its line, column and token, whereas a wrong number of fields gives only
    // the short mismatch text.
    std::string message = {};
    // The code is 1 when the text does not fit the format, such as a wrong field count, a field
    // that is no number or an overlong line. It is 2 when the values can be read but not used,
    // such as a width of 0 or a class id past the list. Two ints that fit on their own can still
    // give 2 when x + w leaves the int range.
    int result = 0;
};

class TextReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextReadTest, ReadsTheBoxesOrLeavesTheFrameAsItWas) {
    const ReadCase& c = GetParam();
    GtIoFixture f;
    // The class list turns ids into labels: 0 becomes "person" and 2 becomes "car", while 80 is
    // refused. An id of -1 passes and leaves the label empty, and a cname column wins over
    // classid.
    const int format = f.add_format(c.tokens, c.delimiter, coco_classes_set());
    // The image size is set before loading because resolve_normalized below needs it to turn
    // fractions into pixels.
    FrameGt frame = pixel_frame(640, 480, {kOld});
    // The reader skips blank lines, accepts CRLF line ends and takes a last line that has no line
    // end. A byte order mark is dropped at the start of the text only; further down it becomes
    // part of the first field, which then is no number.
    std::istringstream in(c.content);
    const int result = f.io.load_text_separate(in, format, frame);
    if (c.message.empty()) {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(f.messages().empty()) << f.platform.last_message();
        // This must come before the summary, which lists pixel boxes. Boxes that were loaded as
        // pixels come through it unchanged.
        frame.resolve_normalized();
        EXPECT_EQ(summary(frame), c.boxes);
        // The flag is set even for the empty file, since that load removes the old box.
        EXPECT_TRUE(frame.dirty());
    } else {
        EXPECT_EQ(result, c.result);
        // Comparing the whole list shows that a failure is reported exactly once, even when good
        // lines came before the bad one.
        EXPECT_EQ(f.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(summary(frame), std::vector<BoxSummary>{kOld});
        EXPECT_FALSE(frame.dirty());
    }
}

// The second corner lies just outside the box, so width is x2 - x1 with nothing added: 110 - 10 =
// 100.
const std::vector<std::string> kCorners = {"cname", "x1", "y1", "x2", "y2"};
// The position is the centre, so half the size is taken off. For 0.3125 and 0.3125 the left edge
// is 0.3125 - 0.15625 = 0.15625, which is pixel 100 of 640, and the width is 200.
const std::vector<std::string> kYolo = {"classid", "ncx", "ncy", "nw", "nh"};
// The line has 16 + 2000 = 2016 characters. Its last field would not fit an int either, but the
// length is what gets reported.
const std::string kLongLine = "person,10,20,30," + std::string(2000, '4');

// A pixel box needs two known facts per axis, and the rest is derived. Centre 50 with width 21
// gives x = 50 - 10 = 40, half the width being cut to a whole number. Centre 60 with near edge 50
// gives w = 2 * (60 - 50) = 20, and centre 60 with far edge 70 gives the same box. Size 20 with
// far edge 70 gives x = 70 - 20 = 50. The fractional cases follow the same pattern.
INSTANTIATE_TEST_SUITE_P(
    Text, TextReadTest,
    ::testing::Values(
        ReadCase{"corners", kCorners, ",", "person,10,20,110,220", {{10, 20, 100, 200, "person"}}},
        ReadCase{"centre_and_size",
                 {"cx", "cy", "w", "h"},
                 ",",
                 "50, 50, 21, 11",
                 {{40, 45, 21, 11, ""}}},
        ReadCase{"centre_and_near_corner",
                 {"cx", "cy", "x1", "y1"},
                 ",",
                 "60,70,50,40",
                 {{50, 40, 20, 60, ""}}},
        ReadCase{"centre_and_far_corner",
                 {"cx", "cy", "x2", "y2"},
                 ",",
                 "60,70,70,100",
                 {{50, 40, 20, 60, ""}}},
        ReadCase{"size_and_far_corner",
                 {"w", "h", "x2", "y2"},
                 ",",
                 "20,60,70,100",
                 {{50, 40, 20, 60, ""}}},
        ReadCase{"ids_and_flags",
                 {"id", "difficult", "x1", "y1", "w", "h"},
                 ",",
                 "7,1,0,0,5,5",
                 {{0, 0, 5, 5, "", 7}}},
        ReadCase{"darknet",
                 kYolo,
                 " ",
                 "0 0.3125 0.208333 0.3125 0.208333",
                 {{100, 50, 200, 100, "person"}}},
        ReadCase{"fraction_corners",
                 {"nx1", "ny1", "nx2", "ny2"},
                 ",",
                 "0.25,0.125,0.75,0.375",
                 {{160, 60, 320, 120, ""}}},
        ReadCase{"fraction_centre_and_far_corner",
                 {"ncx", "ncy", "nx2", "ny2"},
                 ",",
                 "0.5,0.25,0.75,0.375",
                 {{160, 60, 320, 120, ""}}},
        ReadCase{"fraction_size_and_far_corner",
                 {"nw", "nh", "nx2", "ny2"},
                 ",",
                 "0.5,0.25,0.75,0.375",
                 {{160, 60, 320, 120, ""}}},
        ReadCase{"label_keeps_trailing_space",
                 kCorners,
                 ",",
                 "person , 10, 20,110,220",
                 {{10, 20, 100, 200, "person "}}},
        ReadCase{"class_name_wins_over_class_id",
                 {"cname", "classid", "x1", "y1", "w", "h"},
                 ",",
                 "car,0,1,1,5,5",
                 {{1, 1, 5, 5, "car"}}},
        ReadCase{"negative_class_id_passes",
                 {"classid", "x1", "y1", "w", "h"},
                 ",",
                 "-1,1,1,5,5",
                 {{1, 1, 5, 5, ""}}},
        ReadCase{"blank_lines_crlf_and_last_line_without_end",
                 kYolo,
                 " ",
                 "\r\n0 0.5 0.5 0.5 0.5\r\n\n\n2 0.5 0.5 0.25 0.25",
                 {{160, 120, 320, 240, "person"}, {240, 180, 160, 120, "car"}}},
        ReadCase{"empty_file", kCorners, ",", "", {}},
        ReadCase{"negative_width",
                 kCorners,
                 ",",
                 "person,10,20,5,220",
                 {},
                 "Load failed: invalid bbox (w = -5, h = 200)",
                 2},
        ReadCase{"zero_fraction_height",
                 kYolo,
                 " ",
                 "0 0.5 0.5 0.5 0",
                 {},
                 "Load failed: invalid bbox (nw = 0.500000, nh = 0.000000)",
                 2},
        ReadCase{"nan_is_no_number",
                 kYolo,
                 " ",
                 "0 0.5 0.5 nan 0.2",
                 {},
                 "Load failed: format mismatch! Line 1, field 4 (nw): 'nan' is not a number.",
                 1},
        ReadCase{"infinite_width",
                 kYolo,
                 " ",
                 "0 0.5 0.5 1e999 0.2",
                 {},
                 "Load failed: invalid bbox (nw = inf, nh = 0.200000)",
                 2},
        ReadCase{"infinite_position",
                 kYolo,
                 " ",
                 "0 1e999 0.5 0.5 0.5",
                 {},
                 "Load failed: invalid bbox (nx = inf, ny = 0.250000)",
                 2},
        ReadCase{"class_id_past_the_classes",
                 kYolo,
                 " ",
                 "0 0.5 0.5 0.5 0.5\n80 0.5 0.5 0.5 0.5",
                 {},
                 "Load failed: invalid class id (80)",
                 2},
        ReadCase{"field_too_many",
                 kCorners,
                 ",",
                 "person,10,20,110,220\nperson,1,2,3,4,5",
                 {},
                 "Load failed: format mismatch!",
                 1},
        ReadCase{"field_too_few",
                 kCorners,
                 ",",
                 "person,10,20,110",
                 {},
                 "Load failed: format mismatch!",
                 1},
        ReadCase{"field_of_300_characters",
                 kCorners,
                 ",",
                 std::string(300, 'p') + ",10,20,110,220",
                 {{10, 20, 100, 200, std::string(300, 'p')}}},
        ReadCase{"line_over_1023_characters",
                 kCorners,
                 ",",
                 "person,1,2,3,4\n" + kLongLine,
                 {},
                 "Load failed: line 2 is longer than 1023 characters!",
                 1},
        ReadCase{"byte_order_mark_and_crlf",
                 kYolo,
                 " ",
                 "\xEF\xBB\xBF"
                 "2 0.5 0.5 0.25 0.25\r\n0 0.5 0.5 0.5 0.5\r\n",
                 {{240, 180, 160, 120, "car"}, {160, 120, 320, 240, "person"}}},
        ReadCase{"byte_order_mark_only_at_the_start",
                 kYolo,
                 " ",
                 "0 0.5 0.5 0.5 0.5\n\xEF\xBB\xBF"
                 "2 0.5 0.5 0.25 0.25\n",
                 {},
                 "Load failed: format mismatch! Line 2, field 1 (classid): '\xEF\xBB\xBF"
                 "2' is "
                 "not a number.",
                 1},
        ReadCase{
            "numbers_keep_trailing_spaces", kCorners, ",", "p,1 ,2\t,6 ,7 ", {{1, 2, 5, 5, "p"}}},
        ReadCase{"class_name_where_the_class_id_belongs",
                 kYolo,
                 " ",
                 "car 0.5 0.5 0.2 0.2",
                 {},
                 "Load failed: format mismatch! Line 1, field 1 (classid): 'car' is not a number.",
                 1},
        ReadCase{"nul_bytes_inside_a_line",
                 {"classid", "x1", "y1", "w", "h"},
                 ",",
                 "1,1,1,5,5\n" + std::string("4\0\0\0"
                                             "0,1,1,5,5",
                                             13),
                 {},
                 "Load failed: format mismatch! Line 2 holds a NUL byte.",
                 1},
        ReadCase{"exponent_in_an_integer",
                 kCorners,
                 ",",
                 "p,1e308,0,5,5",
                 {},
                 "Load failed: format mismatch! Line 1, field 2 (x1): '1e308' is not a number.",
                 1},
        ReadCase{"hexadecimal_integer",
                 kCorners,
                 ",",
                 "p,0x10,0,5,5",
                 {},
                 "Load failed: format mismatch! Line 1, field 2 (x1): '0x10' is not a number.",
                 1},
        ReadCase{"hexadecimal_fraction",
                 kYolo,
                 " ",
                 "0 0x10 0.5 0.5 0.5",
                 {},
                 "Load failed: format mismatch! Line 1, field 2 (ncx): '0x10' is not a number.",
                 1},
        ReadCase{"empty_numeric_field",
                 kCorners,
                 ",",
                 "p,,0,5,5",
                 {},
                 "Load failed: format mismatch! Line 1, field 2 (x1): '' is not a number.",
                 1},
        ReadCase{"right_edge_past_the_int_range",
                 {"x1", "y1", "w", "h"},
                 ",",
                 "2147483647,0,2147483647,5",
                 {},
                 "Load failed: bbox out of range (x = 2147483647, y = 0, w = 2147483647, h = 5)",
                 2},
        ReadCase{"coordinates_past_the_int_range",
                 kCorners,
                 ",",
                 "p,-99999999999,0,99999999999,1",
                 {},
                 "Load failed: format mismatch! Line 1, field 2 (x1): '-99999999999' is not a "
                 "number.",
                 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEngineTest, ALineOf1023CharactersIsRead) {
    GtIoFixture f;
    const int format = f.add_format({"cname", "x1", "y1", "w", "h"});
    const std::string head = ",1,2,3,4";
    // The rest of the line takes 8 characters, which leaves 1015 for the label. The line end that
    // follows does not count towards the limit of 1023.
    const std::string label(1023 - head.size(), 'x');
    FrameGt frame;
    // A line of 1023 characters is read, its label as long as the line allows.
    std::istringstream in(label + head + "\r\n");
    EXPECT_EQ(f.io.load_text_separate(in, format, frame), 0);
    ASSERT_EQ(frame.count(), 1);
    EXPECT_EQ(frame.box(0).label, label);
    // Leading spaces are no part of a field, so they may pad the line to its limit.
    const std::string pad(190, ' ');
    // The parts add up to exactly 1023: 256 for the label and its comma, three times 192 for a
    // padded number with its comma, and 191 for the last number.
    std::istringstream fits(std::string(255, 'y') + "," + pad + "1," + pad + "2," + pad + "3," +
                            pad + "4");
    EXPECT_EQ(f.io.load_text_separate(fits, format, frame), 0);
    // The count is 1 again, not 2, because the second load replaces the box of the first.
    ASSERT_EQ(frame.count(), 1);
    EXPECT_EQ(frame.box(0).label, std::string(255, 'y'));
}

TEST(TextEngineTest, HostileInputIsRefusedWithoutReadingItWhole) {
    GtIoFixture f;
    const int format = f.add_format({"cname", "x1", "y1", "w", "h"});
    FrameGt frame = pixel_frame(640, 480, {kOld});
    // The first line is valid, so the refusal comes after a box has already been read, and the
    // frame must still keep its old one.
    std::istringstream ten_megabytes("car,1,2,3,4\n" + std::string(10 << 20, '7') + "\n");
    EXPECT_EQ(f.io.load_text_separate(ten_megabytes, format, frame), 1);
    EXPECT_EQ(f.platform.last_message(), "Load failed: line 2 is longer than 1023 characters!");
    // The reader stops at the long line instead of taking in all of it.
    EXPECT_LT(ten_megabytes.tellg(), 1 << 20);

    std::string garbage;
    // 7919 is odd, so the products modulo 256 run through all byte values, each 16 times in 4096
    // steps. The bytes look mixed but are the same on each run, and NUL and newline are among
    // them.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    std::istringstream binary(garbage);
    // Only the fact of a failure is checked, not its code, because which rule the bytes break
    // first does not matter here.
    EXPECT_NE(f.io.load_text_separate(binary, format, frame), 0);
    EXPECT_EQ(summary(frame), std::vector<BoxSummary>{kOld});
    EXPECT_FALSE(frame.dirty());
}

TEST(TextEngineTest, SeparateFilesIgnoreTheirFrameAndImageFields) {
    GtIoFixture f;
    const int format = f.add_format({"fn", "iname", "cname", "x1", "y1", "w", "h"});
    FrameGt frame;
    // The same two columns choose the frame in a merged load. Here 99 and x.png match nothing, yet
    // the line is accepted and its box goes into the frame passed in.
    std::istringstream in("99,x.png,car,1,2,3,4\n");
    EXPECT_EQ(f.io.load_text_separate(in, format, frame), 0);
    EXPECT_EQ(summary(frame), (std::vector<BoxSummary>{{1, 2, 3, 4, "car"}}));
    EXPECT_FALSE(frame.normalized());
}

TEST(TextEngineTest, DarknetLineRoundTripsThroughNormalizedBoxes) {
    GtIoFixture f;
    FrameGt frame = pixel_frame(640, 480, {{100, 50, 200, 100, "person"}});
    // The first argument is the box index, the second the class id. The darknet line starts with
    // the class id, and a box without one is written as -1.
    frame.set_classid(0, 0);
    std::string line;
    // This format is already known to the fixture, so no add_format is needed.
    EXPECT_EQ(f.io.save_text_separate(line, testing::kDarknetYolo, 0, frame, ""), 0);
    EXPECT_EQ(line, "0 0.3125 0.208333 0.3125 0.208333\n");

    // No image size is set on this frame, so its boxes can only be held as fractions for now.
    FrameGt loaded;
    std::istringstream in(line);
    ASSERT_EQ(f.io.load_text_separate(in, testing::kDarknetYolo, loaded), 0);
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_TRUE(loaded.normalized());
    EXPECT_FLOAT_EQ(loaded.box(0).nx, 0.15625f);
    EXPECT_FLOAT_EQ(loaded.box(0).nw, 0.3125f);
    // Without an image size the aspect is the ratio of the two fractions, about 1.5, although the
    // box in pixels is 200 by 100. The height is stored as a float, hence the cast of 0.208333f in
    // the expected value.
    EXPECT_DOUBLE_EQ(loaded.aspect(0), 0.3125 / static_cast<double>(0.208333f));
    // Saved again before the image size is known: the fractions go out as they came in.
    std::string again;
    EXPECT_EQ(f.io.save_text_separate(again, testing::kDarknetYolo, 0, loaded, ""), 0);
    EXPECT_EQ(again, line);
    loaded.width = 640;
    loaded.height = 480;
    // Both sizes must be set before this call. The height is 0.208333 * 480 = 99.99984, so it has
    // to be rounded to reach 100; cutting it off would give 99.
    loaded.resolve_normalized();
    EXPECT_EQ(summary(loaded), (std::vector<BoxSummary>{{100, 50, 200, 100, "person"}}));
}

// The order here is the order of the columns in the expected lines of the two tests below, so a
// token added or moved changes those strings too.
const std::vector<std::string> kAllTokens = {
    "fn", "iname", "cname", "classid", "id", "x1", "y1",  "w",   "h",   "x2",  "y2",
    "cx", "cy",    "nx1",   "ny1",     "nw", "nh", "nx2", "ny2", "ncx", "ncy", "difficult"};

TEST(TextEngineTest, WritesEveryFieldFromPixels) {
    GtIoFixture f;
    const int format = f.add_format(kAllTokens, ", ");
    // The second box has a negative position and odd width. Its pixel centre is -7 + 5 / 2 = -5 in
    // whole numbers, but the fractional centre keeps the half: -4.5 / 640 = -0.00703125.
    FrameGt frame = pixel_frame(640, 480, {{100, 50, 200, 100, "a b", 7}, {-7, 3, 5, 2, "n", -1}});
    frame.set_classid(0, 3);
    std::string out;
    for (const GtBox& box : frame.boxes()) {
        // Frame number and image name come from the arguments, not from the frame, and each call
        // appends one line to out.
        f.io.write_line(f.io.formats[format], frame, 12, box, out, "img.png");
    }
    EXPECT_EQ(out,
              "12, img.png, a b, 3, 7, 100, 50, 200, 100, 300, 150, 200, 100, 0.15625, 0.104167, "
              "0.3125, 0.208333, 0.46875, 0.3125, 0.3125, 0.208333, 0\n"
              "12, img.png, n, -1, -1, -7, 3, 5, 2, -2, 5, -5, 4, -0.0109375, 0.00625, 0.0078125, "
              "0.00416667, -0.003125, 0.0104167, -0.00703125, 0.00833333, 0\n");
}

TEST(TextEngineTest, WritesEveryFieldFromFractions) {
    GtIoFixture f;
    const int format = f.add_format(kAllTokens, ",");
    FrameGt frame;
    frame.width = 640;
    frame.height = 480;
    // In the second line x is 0.0015625 * 640 = 1 and the height is 0.5 * 480 = 240.
    std::istringstream in("0.25,0.125,0.5,0.25\n0.0015625,0,0.00078125,0.5\n");
    // Registering another format here leaves the earlier one usable, because a format is referred
    // to by its index and not by a reference into the list.
    ASSERT_EQ(f.io.load_text_separate(in, f.add_format({"nx1", "ny1", "nw", "nh"}), frame), 0);
    // Loading does not resolve the fractions, even though the image size is known.
    ASSERT_TRUE(frame.normalized());
    std::string out;
    for (const GtBox& box : frame.boxes()) {
        // The fractional columns are computed from the stored fractions and not from rounded
        // pixels: nx2 is 0.0015625 + 0.00078125 = 0.00234375, although the pixel column x2 says 2.
        // With no name, label or ids, the text columns stay empty and the ids are written as -1.
        f.io.write_line(f.io.formats[format], frame, 0, box, out, "");
    }
    // 640 * 0.00078125 = 0.5 rounds up to a width of 1; the centre 1.25 rounds down.
    EXPECT_EQ(out,
              "0,,,-1,-1,160,60,320,120,480,180,320,120,0.25,0.125,0.5,0.25,0.75,0.375,0.5,0.25,0\n"
              "0,,,-1,-1,1,0,1,240,2,240,1,120,0.0015625,0,0.00078125,0.5,0.00234375,0.5,"
              "0.00195313,0.25,0\n");
}

TEST(TextEngineTest, ConvertingWithoutAnImageSizeIsRefused) {
    GtIoFixture f;
    // A size of -1 means that the image size is not known, so pixels cannot be divided into
    // fractions.
    FrameGt frame = pixel_frame(-1, -1, {{1, 2, 3, 4, "car"}});
    std::string out;
    EXPECT_EQ(f.io.save_text_separate(out, testing::kDarknetYolo, 0, frame, ""), 2);
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{"Save failed: internal Error (missing image size)!"});
    EXPECT_TRUE(out.empty());
    const int pixels = f.add_format({"cname", "x1", "y1", "w", "h"}, " ");
    // The same frame can be saved here because these columns need pixels only; the image size
    // matters just when a conversion does.
    EXPECT_EQ(f.io.save_text_separate(out, pixels, 0, frame, ""), 0);
    EXPECT_EQ(out, "car 1 2 3 4\n");
}

// ---- one file for the whole media

struct MergedFixture : GtIoFixture {
    // Five frames of known size, of which only the last holds a box. A successful load has to
    // clear that box if no line names frame 4, and a failed load has to keep it.
    MergedFixture() {
        sequence.resize(5);
        for (FrameGt& frame : sequence.frames)
            frame = pixel_frame(640, 480, {});
        sequence[4] = pixel_frame(640, 480, {kOld});
    }
    // Loads the content into the shared sequence and returns the loader's code. The names stay
    // empty for a video, where lines are matched by frame number.
    int load(const std::string& content, int format, MediaKind kind,
             const std::vector<std::string>& names = {}) {
        std::istringstream in(content);
        return io.load_text_merged(in, format, kind, names, sequence);
    }
    GtSequence sequence;
};

TEST(TextMergedTest, LinesFillTheirFramesInAnyOrderAndTheRestEmpties) {
    MergedFixture f;
    const int format = f.add_format({"fn", "cname", "id", "x1", "y1", "w", "h"});
    // The lines are not sorted by frame, and the two boxes of frame 3 keep the order of their
    // lines. Frame numbers count from 0.
    EXPECT_EQ(
        f.load("3,car,1,1,1,5,5\n0,bus,2,2,2,6,6\n3,car,4,3,3,7,7\n", format, MediaKind::Video), 0);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(summary(f.sequence), (std::vector<std::vector<BoxSummary>>{
                                       {{2, 2, 6, 6, "bus", 2}},
                                       {},
                                       {},
                                       {{1, 1, 5, 5, "car", 1}, {3, 3, 7, 7, "car", 4}},
                                       {}}));
    // Frame 4 lost its box and so counts as changed. Frame 1 was empty before and after, so it
    // stays unmarked although the load covered the whole sequence.
    EXPECT_TRUE(f.sequence[4].dirty());
    EXPECT_FALSE(f.sequence[1].dirty());
}

struct MergedFailureCase {
    const char* name;
    std::vector<std::string> tokens;
    // The kind decides which column must find the frame: fn for a video, iname for an image
    // folder.
    MediaKind kind;
    // There must be one name per frame; a list of one name for five frames is refused before the
    // lines are of use.
    std::vector<std::string> images;
    std::string content;
    std::string message;
    int result;
};

class TextMergedFailureTest : public ::testing::TestWithParam<MergedFailureCase> {};

TEST_P(TextMergedFailureTest, LeavesTheSequenceUntouched) {
    const MergedFailureCase& c = GetParam();
    MergedFixture f;
    // The state is recorded before the load. Some cases have good lines ahead of the bad one, so
    // boxes may reach the sequence only once the whole text has been accepted.
    const auto before = summary(f.sequence);
    const int format = f.add_format(c.tokens);
    EXPECT_EQ(f.load(c.content, format, c.kind, c.images), c.result);
    EXPECT_EQ(f.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(summary(f.sequence), before);
    EXPECT_FALSE(f.sequence[4].dirty());
}

// One name for each of the five frames, with a.jpg at both 0 and 2. Names are compared with regard
// to case, so A.jpg is unknown.
const std::vector<std::string> kFive = {"a.jpg", "b.png", "a.jpg", "c.bmp", "d.tif"};
const std::vector<std::string> kVideoTokens = {"fn", "cname", "x1", "y1", "w", "h"};
const std::vector<std::string> kImageTokens = {"iname", "cname", "x1", "y1", "w", "h"};

// When a line has two faults, the frame is judged first: frame 9 with a width of 0 is reported as
// a bad frame number. A number equal to the frame count is already too high, so 5 fails with five
// frames.
INSTANTIATE_TEST_SUITE_P(
    Text, TextMergedFailureTest,
    ::testing::Values(MergedFailureCase{"frame_number_past_the_end",
                                        kVideoTokens,
                                        MediaKind::Video,
                                        {},
                                        "1,car,1,1,5,5\n5,car,1,1,5,5\n",
                                        "Load failed: invalid frame number (5)",
                                        2},
                      MergedFailureCase{"negative_frame_number",
                                        kVideoTokens,
                                        MediaKind::Video,
                                        {},
                                        "-1,car,1,1,5,5\n",
                                        "Load failed: invalid frame number (-1)",
                                        2},
                      MergedFailureCase{"frame_checked_before_the_box",
                                        kVideoTokens,
                                        MediaKind::Video,
                                        {},
                                        "9,car,1,1,0,5\n",
                                        "Load failed: invalid frame number (9)",
                                        2},
                      MergedFailureCase{"bad_box_on_a_later_line",
                                        kVideoTokens,
                                        MediaKind::Video,
                                        {},
                                        "1,car,1,1,5,5\n2,car,1,1,0,5\n",
                                        "Load failed: invalid bbox (w = 0, h = 5)",
                                        2},
                      MergedFailureCase{"video_without_fn",
                                        {"cname", "x1", "y1", "w", "h"},
                                        MediaKind::Video,
                                        {},
                                        "car,1,1,5,5\n",
                                        "Load failed: format specifier 'fn' is missing!",
                                        1},
                      MergedFailureCase{"unknown_image", kImageTokens, MediaKind::ImageFolder,
                                        kFive, "a.jpg,car,1,1,5,5\nA.jpg,car,1,1,5,5\n",
                                        "Load failed: invalid iname (A.jpg)", 2},
                      MergedFailureCase{"images_without_iname",
                                        {"cname", "x1", "y1", "w", "h"},
                                        MediaKind::ImageFolder,
                                        kFive,
                                        "car,1,1,5,5\n",
                                        "Load failed: format specifier 'iname' is missing!",
                                        1},
                      MergedFailureCase{"image_list_of_another_length",
                                        kImageTokens,
                                        MediaKind::ImageFolder,
                                        {"a.jpg"},
                                        "a.jpg,car,1,1,5,5\n",
                                        "Internal Error: invalid iname_list size!",
                                        2},
                      MergedFailureCase{"mismatch_on_the_fourth_line",
                                        kVideoTokens,
                                        MediaKind::Video,
                                        {},
                                        "1,a,1,1,5,5\n2,b,1,1,5,5\n3,c,1,1,5,5\n4,d,1,1,5\n",
                                        "Load failed: format mismatch!",
                                        1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextMergedTest, ImageNamesFindTheFirstFrameOfThatName) {
    MergedFixture f;
    const int format = f.add_format(kImageTokens, ";");
    // The name a.jpg belongs to frames 0 and 2, and its box goes to frame 0 alone. Frame 4 swaps
    // its old box for the new one from d.tif.
    EXPECT_EQ(f.load("d.tif;x;1;1;5;5\na.jpg;y;2;2;5;5\n", format, MediaKind::ImageFolder, kFive),
              0);
    EXPECT_EQ(summary(f.sequence), (std::vector<std::vector<BoxSummary>>{
                                       {{2, 2, 5, 5, "y"}}, {}, {}, {}, {{1, 1, 5, 5, "x"}}}));
}

TEST(TextMergedTest, NormalizedFramesAreThoseThatReceivedBoxes) {
    MergedFixture f;
    const int format =
        f.add_format({"fn", "classid", "ncx", "ncy", "nw", "nh"}, " ", coco_classes_set());
    // The first 2 is the frame number and the second the class id, which the class list turns into
    // "car".
    EXPECT_EQ(f.load("2 2 0.5 0.5 0.25 0.25\n", format, MediaKind::Video), 0);
    for (int i = 0; i < f.sequence.size(); ++i) {
        // Frames without a line in the text must not be marked as normalized, so a mixed sequence
        // is possible after one load.
        EXPECT_EQ(f.sequence[i].normalized(), i == 2) << i;
    }
    f.sequence[2].resolve_normalized();
    // The left edge is (0.5 - 0.125) * 640 = 240 and the top edge (0.5 - 0.125) * 480 = 180.
    EXPECT_EQ(summary(f.sequence[2]), (std::vector<BoxSummary>{{240, 180, 160, 120, "car"}}));
}

TEST(TextMergedTest, SavesFramesInIndexOrderAndReadsThemBack) {
    MergedFixture f;
    const int format = f.add_format({"fn", "cname", "id", "x1", "y1", "w", "h"});
    // Frame 3 is filled before frame 1, while the saved text follows the frame index. Frames 0 and
    // 2 hold no boxes and give no lines.
    f.sequence[3] = pixel_frame(640, 480, {{1, 1, 5, 5, "car", 1}, {3, 3, 7, 7, "car", 4}});
    f.sequence[1] = pixel_frame(640, 480, {{2, 2, 6, 6, "bus", 2}});
    std::string out;
    EXPECT_EQ(f.io.save_text_merged(append_to(out), format, MediaKind::Video, {}, f.sequence), 0);
    EXPECT_EQ(out, "1,bus,2,2,2,6,6\n3,car,1,1,1,5,5\n3,car,4,3,3,7,7\n4,old,9,1,2,3,4\n");

    const auto saved = summary(f.sequence);
    // The frames are emptied first, so the comparison below can succeed only with boxes that were
    // read back from the text.
    for (FrameGt& frame : f.sequence.frames)
        frame.reset();
    EXPECT_EQ(f.load(out, format, MediaKind::Video), 0);
    EXPECT_EQ(summary(f.sequence), saved);
}

TEST(TextMergedTest, SavingNamesImagesAndChecksTheFormat) {
    MergedFixture f;
    const int images = f.add_format(kImageTokens, " ");
    std::string out;
    // Only frame 4 has a box, so the text has a single line, which carries the fifth name.
    EXPECT_EQ(
        f.io.save_text_merged(append_to(out), images, MediaKind::ImageFolder, kFive, f.sequence),
        0);
    EXPECT_EQ(out, "d.tif old 1 2 3 4\n");

    // Emptied here so that the last check covers just the four refused saves that follow.
    out.clear();
    // A video needs the fn column, which this format lacks. The next call shows that a single
    // image needs iname, just as a folder does.
    EXPECT_EQ(f.io.save_text_merged(append_to(out), images, MediaKind::Video, {}, f.sequence), 1);
    EXPECT_EQ(f.io.save_text_merged(append_to(out), f.add_format({"cname", "x1", "y1", "w", "h"}),
                                    MediaKind::SingleImage, {"a.jpg"}, f.sequence),
              1);
    EXPECT_EQ(f.io.save_text_merged(append_to(out), images, MediaKind::ImageFolder, {"a.jpg"},
                                    f.sequence),
              2);
    // This takes away the size of the one frame that has a box, so it must come after the saves
    // above. The fractions asked for next can then no longer be computed.
    f.sequence[4].width = -1;
    EXPECT_EQ(
        f.io.save_text_merged(append_to(out), f.add_format({"iname", "nx1", "ny1", "nw", "nh"}),
                              MediaKind::ImageFolder, kFive, f.sequence),
        2);
    // The messages pile up in call order over the whole test. There are four of them because the
    // successful save at the start left none.
    EXPECT_EQ(f.messages(),
              (std::vector<std::string>{"Save failed: format specifier 'fn' is missing!",
                                        "Save failed: format specifier 'iname' is missing!",
                                        "Internal Error: invalid iname_list size!",
                                        "Save failed: internal Error (missing image size)!"}));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace velmora
