// Format keys beyond the fields: frame numbers from 1 and for images, constant fields, pixels
// counted from 1, a header line, class lists kept in files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gt_test_support.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::BoxSummary;
using testing::GtIoFixture;
using testing::pixel_frame;
using testing::summary;

// Three frames, boxes on frames 0 and 2.
GtSequence three_frames() {
    // Frame 1 stays empty on purpose: the second line written must then carry frame number 2,
    // which tells counting frames apart from counting lines.
    GtSequence sequence;
    sequence.resize(3);
    sequence[0] = pixel_frame(640, 480, {{10, 20, 30, 40, "car", 1}});
    sequence[1] = pixel_frame(640, 480, {});
    sequence[2] = pixel_frame(640, 480, {{12, 22, 30, 40, "bus", 2}});
    return sequence;
}

// Not in alphabetical order, so a lookup that sorted the names would put the boxes on the wrong
// frames. The position in this list is the frame number.
const std::vector<std::string> kImages = {"b.jpg", "a.jpg", "c.jpg"};

// One format with the exact text it must produce. The same text is read back, so each case covers
// both directions.
struct MergedKeyCase {
    const char* name;
    std::vector<std::string> tokens;
    MediaKind kind;
    int pixel_origin;
    std::string header;
    std::string text;  // what three_frames() gives
};

class MergedKeyTest : public ::testing::TestWithParam<MergedKeyCase> {};

TEST_P(MergedKeyTest, WritesExactLinesAndReadsThemBack) {
    const MergedKeyCase& c = GetParam();
    GtIoFixture f;
    const int format = f.add_format(c.tokens);
    // The format is registered from its tokens alone; origin and header are set on the stored
    // entry afterwards, before anything is validated or written.
    f.io.formats[format].pixel_origin = c.pixel_origin;
    f.io.formats[format].header = c.header;
    const GtSequence sequence = three_frames();
    // A result that tests false means that the format is accepted for this kind of media.
    ASSERT_FALSE(f.io.validate_format(f.io.formats[format], c.kind, false));
    std::string text;
    ASSERT_EQ(f.io.save_text_merged(append_to(text), format, c.kind, kImages, sequence), 0);
    EXPECT_EQ(text, c.text);

    GtSequence read;
    // The frames must exist before loading, since the lines only say which frame a box belongs to,
    // and empty frames have no line at all.
    read.resize(3);
    std::istringstream in(text);
    ASSERT_EQ(f.io.load_text_merged(in, format, c.kind, kImages, read), 0)
        << f.platform.last_message();
    auto expected = summary(sequence);
    for (auto& boxes : expected) {
        for (BoxSummary& box : boxes) {
            // A format without a class name cannot bring the labels back, so they are dropped from
            // the expectation while ids and boxes must still match.
            if (!f.io.formats[format].has(FormatSpecifier::Cname)) box.label.clear();
        }
    }
    EXPECT_EQ(summary(read), expected);
}

// With origin 1, the box at x 10 with width 30 gives x1 = 10 + 1 = 11 and x2 = 40, its last pixel
// counted from 1, where origin 0 also writes 40 but as the edge just past the box. The centre
// moves along, 10 + 15 + 1 = 26, while width and height stay. The frame number does not depend on
// the pixel origin; only fn1 makes it start at 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, MergedKeyTest,
    ::testing::Values(
        // Frame numbers of an image folder are positions in the panel's order.
        MergedKeyCase{"frame_numbers_of_images",
                      {"fn", "cname", "id", "x1", "y1", "w", "h"},
                      MediaKind::ImageFolder,
                      0,
                      "",
                      "0,car,1,10,20,30,40\n2,bus,2,12,22,30,40\n"},
        MergedKeyCase{"frame_numbers_from_one",
                      {"fn1", "id", "x1", "y1", "w", "h"},
                      MediaKind::Video,
                      0,
                      "",
                      "1,1,10,20,30,40\n3,2,12,22,30,40\n"},
        // An image name, when the format has one, decides the frame.
        MergedKeyCase{"image_name_before_frame_number",
                      {"fn1", "iname", "cname", "id", "x1", "y1", "x2", "y2"},
                      MediaKind::ImageFolder,
                      0,
                      "",
                      "1,b.jpg,car,1,10,20,40,60\n3,c.jpg,bus,2,12,22,42,62\n"},
        MergedKeyCase{"constant_fields",
                      {"fn", "const:x", "const:", "id", "x1", "y1", "w", "h", "const:-1"},
                      MediaKind::Video,
                      0,
                      "",
                      "0,x,,1,10,20,30,40,-1\n2,x,,2,12,22,30,40,-1\n"},
        // Positions count from 1, the far edge is the last pixel inside.
        MergedKeyCase{"pixels_from_one",
                      {"fn", "id", "x1", "y1", "x2", "y2", "cx", "cy", "w", "h"},
                      MediaKind::Video,
                      1,
                      "",
                      "0,1,11,21,40,60,26,41,30,40\n2,2,13,23,42,62,28,43,30,40\n"},
        MergedKeyCase{"pixels_from_one_by_centre",
                      {"fn", "id", "cx", "cy", "w", "h"},
                      MediaKind::Video,
                      1,
                      "",
                      "0,1,26,41,30,40\n2,2,28,43,30,40\n"},
        MergedKeyCase{"header_line",
                      {"iname", "cname", "id", "x1", "y1", "x2", "y2"},
                      MediaKind::ImageFolder,
                      0,
                      "image,label,id,x1,y1,x2,y2",
                      "image,label,id,x1,y1,x2,y2\nb.jpg,car,1,10,20,40,60\n"
                      "c.jpg,bus,2,12,22,42,62\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatKeysTest, HeaderIsSkippedOnlyAsTheFirstLine) {
    GtIoFixture f;
    const int format = f.add_format({"cname", "x1", "y1", "x2", "y2"});
    f.io.formats[format].header = "label,x1,y1,x2,y2";
    const FrameGt frame = pixel_frame(640, 480, {{10, 20, 30, 40, "car"}});
    std::string text;
    ASSERT_EQ(f.io.save_text_separate(text, format, 0, frame, ""), 0);
    EXPECT_EQ(text, "label,x1,y1,x2,y2\ncar,10,20,40,60\n");

    const std::vector<BoxSummary> car = {{10, 20, 30, 40, "car"}};
    // Each text is paired with the result expected from loading it. The second has a byte order
    // mark ahead of the header and CRLF line ends, and neither may keep the header from being
    // recognised.
    const std::vector<std::pair<std::string, int>> files = {
        {text, 0},
        {"\xEF\xBB\xBFlabel,x1,y1,x2,y2\r\ncar,10,20,40,60\r\n", 0},
        {"car,10,20,40,60\n", 0},  // a file without the header reads as well
        {"car,10,20,40,60\nlabel,x1,y1,x2,y2\n", 1},
    };
    for (const auto& [file, result] : files) {
        FrameGt loaded;
        std::istringstream in(file);
        EXPECT_EQ(f.io.load_text_separate(in, format, loaded), result) << file;
        if (result == 0) {
            EXPECT_EQ(summary(loaded), car) << file;
        }
    }
    EXPECT_EQ(f.platform.last_message(),
              "Load failed: format mismatch! Line 2, field 2 (x1): 'x1' is not a number.");
}

TEST(FormatKeysTest, VocDevkitPixelsCountFromOneInXml) {
    GtIoFixture f;
    const int format = f.add_format({"cname", "difficult", "x1", "y1", "x2", "y2"});
    f.io.formats[format].pixel_origin = 1;
    // The box starts at x 0, the lowest pixel. Counted from 1 it spans 1 to 30 across and 21 to 60
    // down.
    const FrameGt frame = pixel_frame(640, 480, {{0, 20, 30, 40, "car"}});
    std::string out;
    ASSERT_EQ(f.io.save_xml_separate(out, format, 0, frame, "m", "a.jpg", "/m/a.jpg"), 0);
    EXPECT_NE(out.find("\t\t\t<xmin>1</xmin>\n\t\t\t<ymin>21</ymin>\n\t\t\t<xmax>30</xmax>\n"
                       "\t\t\t<ymax>60</ymax>\n"),
              std::string::npos)
        << out;
    FrameGt loaded;
    std::istringstream in(out);
    // Reading has to undo the shift, or the box would move by a pixel with each save and load.
    ASSERT_EQ(f.io.load_xml_separate(in, format, loaded), 0);
    EXPECT_EQ(summary(loaded), summary(frame));
    // The default keeps pixels counted from 0.
    std::string zero_based;
    ASSERT_EQ(
        f.io.save_xml_separate(zero_based, testing::kPascalVoc, 0, frame, "m", "a.jpg", "/m/a.jpg"),
        0);
    EXPECT_NE(zero_based.find("<xmin>0</xmin>"), std::string::npos);
}

// Rounding position and width separately can add up their errors: a left edge of 10.4 and a width
// of 20.4 round to 10 and 20, which puts the right edge at 30 although it lies at 30.8. Rounding
// each edge by itself keeps the error within half a pixel.
TEST(FormatKeysTest, FractionalBoxesKeepEveryEdgeWithinHalfAPixel) {
    GtIoFixture f;
    std::string lines;
    // Centres and sizes on a fine grid, so that the left edge and the width carry separate
    // rounding errors.
    for (int i = 0; i < 3000; ++i) {
        // The four periods 97, 89, 13 and 11 share no factor, so no combination of position and
        // size repeats within the 3000 boxes.
        const double ncx = 0.1 + (i % 97) * 0.0071 + 0.00013 * i / 3000.0;
        const double ncy = 0.1 + (i % 89) * 0.0077;
        const double nw = 0.01 + (i % 13) * 0.00731;
        const double nh = 0.01 + (i % 11) * 0.00617;
        char line[128];
        // %g keeps six significant digits, so the loaded fractions differ slightly from the values
        // computed here. The exact edges below are therefore taken from the loaded frame.
        std::snprintf(line, sizeof line, "0 %g %g %g %g\n", ncx, ncy, nw, nh);
        lines += line;
    }
    FrameGt frame;
    std::istringstream in(lines);
    ASSERT_EQ(f.io.load_text_separate(in, testing::kDarknetYolo, frame), 0);
    // The lines hold fractions only, so the image size is given after loading; without it there
    // would be nothing to turn them into pixels with.
    frame.width = 1917;
    frame.height = 1081;
    // Written into a pixel format straight from the fractions ...
    const int corners = f.add_format({"x1", "y1", "x2", "y2"});
    std::string written;
    ASSERT_EQ(f.io.save_text_separate(written, corners, 0, frame, ""), 0);
    // Copied before the frame is resolved, so the original fractions remain at hand for computing
    // the exact edges.
    const FrameGt fractions = frame;
    // ... and after the frame took pixel coordinates.
    frame.resolve_normalized();
    std::istringstream corner_lines(written);
    int bad_edges = 0;
    for (int i = 0; i < frame.count(); ++i) {
        const GtBox& b = fractions.box(i);
        const double left = 1917.0 * b.nx;
        // Widened to double before the addition, so that the sum is not rounded in a narrower type
        // and counted as an error of the edge.
        const double right = 1917.0 * (static_cast<double>(b.nx) + b.nw);
        const double top = 1081.0 * b.ny;
        const double bottom = 1081.0 * (static_cast<double>(b.ny) + b.nh);
        const GtBox& p = frame.box(i);
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        char comma = 0;
        // The written lines follow the order of the boxes in the frame, so line i belongs to box
        // i.
        corner_lines >> x1 >> comma >> y1 >> comma >> x2 >> comma >> y2;
        // Four edges come from the resolved frame and four from the written text, each next to the
        // exact edge it was rounded from; both ways have to meet the same limit.
        const std::pair<int, double> edges[] = {
            {p.x, left}, {p.x + p.w, right}, {p.y, top}, {p.y + p.h, bottom},
            {x1, left},  {x2, right},        {y1, top},  {y2, bottom}};
        for (const auto& [edge, exact] : edges) {
            // A hair over half a pixel only where the exact edge lies on a half.
            if (std::abs(edge - exact) > 0.5 + 1e-6) ++bad_edges;
        }
    }
    EXPECT_EQ(bad_edges, 0);
}

TEST(FormatKeysTest, ClassListsComeFromFilesBesideTheConfiguration) {
    GtIoFixture f;
    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "lists");
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows, and the "ca" of "car" would become part of it.
    dir.write("lists/obj.names",
              "\xEF\xBB\xBF"
              "car\r\n\r\ntraffic light\r\n\r\n");
    dir.write("classes.txt", "dog\ncat\n");
    // Formats 0, 1 and 5 are valid. Formats 2, 3 and 4 each break a different rule: an unreadable
    // class file, two sources for the classes, and an origin other than 0 or 1.
    const std::string file = dir.write("velmora.yml",
                                       "%YAML:1.0\n"
                                       "pets: {classes_file: classes.txt}\n"
                                       "format0:\n"
                                       "  data_fmt: [classid, ncx, ncy, nw, nh]\n"
                                       "  classes_file: lists/obj.names\n"
                                       "format1:\n"
                                       "  data_fmt: [classid, x1, y1, w, h]\n"
                                       "  classes_set: pets\n"
                                       "format2:\n"
                                       "  data_fmt: [classid, x1, y1, w, h]\n"
                                       "  classes_file: missing.names\n"
                                       "format3:\n"
                                       "  data_fmt: [classid, x1, y1, w, h]\n"
                                       "  classes_file: classes.txt\n"
                                       "  classes_set: pets\n"
                                       "format4:\n"
                                       "  data_fmt: [cname, x1, y1, w, h]\n"
                                       "  pixel_origin: 2\n"
                                       "format5:\n"
                                       "  data_fmt: [cname, x1, y1, w, h]\n"
                                       "  header: \"label,x1,y1,w,h\"\n"
                                       "  pixel_origin: 1\n");
    // Loading still succeeds when single formats are dropped, as long as others remain.
    EXPECT_TRUE(f.io.load_formats(file));
    // The valid formats close up, so format5 of the file is found at index 2 below.
    ASSERT_EQ(f.io.formats.size(), 3u);
    // An empty line inside keeps the positions of the names after it.
    EXPECT_EQ(f.io.formats[0].classes.names,
              (std::vector<std::string>{"car", "", "traffic light"}));
    EXPECT_EQ(f.io.formats[1].classes.names, (std::vector<std::string>{"dog", "cat"}));
    EXPECT_EQ(f.io.formats[2].header, "label,x1,y1,w,h");
    EXPECT_EQ(f.io.formats[2].pixel_origin, 1);
    EXPECT_EQ(f.io.formats[0].pixel_origin, 0);
    // The three problems arrive as one message, a line for each in file order, so the list has a
    // single entry. The unreadable file is named both as configured and with the full path it was
    // resolved to.
    EXPECT_EQ(f.messages(), std::vector<std::string>{
                                file + "(format2): classes_file 'missing.names': cannot read " +
                                dir.file("missing.names") + "\n" + file +
                                "(format3): give classes_set or classes_file, not both\n" + file +
                                "(format4): pixel_origin must be 0 or 1"});

    // A global classes set that names an empty file keeps the built-ins.
    dir.write("empty.names", "\n\n");
    dir.write("velmora.yml",
              "classes_set: none\nnone: {classes_file: empty.names}\n"
              "format0:\n  data_fmt: [cname, x1, y1, w, h]\n");
    // A faulty global set rejects the whole file, unlike a faulty format: the format0 in it is
    // valid by itself but is not taken over.
    EXPECT_FALSE(f.io.load_formats(file));
    EXPECT_EQ(f.platform.last_message(), file +
                                             ": classes_set 'none': classes_file "
                                             "'empty.names': " +
                                             dir.file("empty.names") + " holds no class names");
    // The formats loaded from the earlier file are gone too; the two left are the built-ins.
    EXPECT_EQ(f.io.formats.size(), 2u);
}

}  // namespace
}  // namespace velmora
