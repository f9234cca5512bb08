/*
 * Checks that annotations written as Pascal VOC style XML have the exact expected layout, and that
 * reading them restores the same boxes or, on an error, changes nothing. The writer tests save a
 * frame, compare the text and load it again. The reader tests build small documents from string
 * helpers and load them over a frame that already holds a box, so that a partial change would
 * show. The last group does the same for one file covering a whole sequence, where a record finds
 * its frame by number in a video and by file name in an image folder. Results are compared through
 * box summaries, return codes and the messages collected by the fixture.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gt/xml_nesting.h"
#include "gt_test_support.h"

namespace velmora {
namespace {

using testing::BoxSummary;
using testing::GtIoFixture;
using testing::kPascalVoc;
using testing::pixel_frame;
using testing::summary;

// The box a frame holds before a load. Its values and its id 9 differ from those in the documents,
// so a comparison shows whether the load replaced it or left it.
const BoxSummary kOld{1, 2, 3, 4, "old", 9};

// The maximum corners are the origin plus the size, with no 1 taken off: 10 + 100 = 110 and 20 +
// 200 = 220. Reading subtracts again to get the width and height back.
const char* const kOnePersonFile =
    "<annotation>\n"
    "\t<folder>media</folder>\n"
    "\t<filename>0001.jpg</filename>\n"
    "\t<path>/data/media/0001.jpg</path>\n"
    "\t<source>\n"
    "\t\t<database>Unknown</database>\n"
    "\t</source>\n"
    "\t<size>\n"
    "\t\t<width>640</width>\n"
    "\t\t<height>480</height>\n"
    "\t\t<depth>3</depth>\n"
    "\t</size>\n"
    "\t<segmented>0</segmented>\n"
    "\t<object>\n"
    "\t\t<name>person</name>\n"
    "\t\t<pose>Unspecified</pose>\n"
    "\t\t<truncated>0</truncated>\n"
    "\t\t<difficult>0</difficult>\n"
    "\t\t<bndbox>\n"
    "\t\t\t<xmin>10</xmin>\n"
    "\t\t\t<ymin>20</ymin>\n"
    "\t\t\t<xmax>110</xmax>\n"
    "\t\t\t<ymax>220</ymax>\n"
    "\t\t</bndbox>\n"
    "\t</object>\n"
    "</annotation>\n";

TEST(XmlWriterTest, WritesTheVocLayoutByteForByte) {
    GtIoFixture f;
    const FrameGt frame = pixel_frame(640, 480, {{10, 20, 100, 200, "person"}});
    std::string out;
    EXPECT_EQ(f.io.save_xml_separate(out, kPascalVoc, 0, frame, "media", "0001.jpg",
                                     "/data/media/0001.jpg"),
              0);
    // The whole text is compared, so indentation, element order and the final newline are all part
    // of the format.
    EXPECT_EQ(out, kOnePersonFile);

    FrameGt loaded;
    std::istringstream in(out);
    ASSERT_EQ(f.io.load_xml_separate(in, kPascalVoc, loaded), 0);
    EXPECT_EQ(summary(loaded), (std::vector<BoxSummary>{{10, 20, 100, 200, "person"}}));
    EXPECT_EQ(loaded.width, 640);
    EXPECT_EQ(loaded.height, 480);
    EXPECT_EQ(loaded.depth, 3);
    EXPECT_EQ(loaded.database, "Unknown");
    EXPECT_TRUE(f.messages().empty());
}

// The tokens replace the name by classid and id, add the frame number, and turn the corners into
// centre and size. The expected text has no difficult element although the box sets it to 1, while
// the built-in format does write one.
TEST(XmlWriterTest, TheFormatDecidesTheOptionalElements) {
    GtIoFixture f;
    const int format = f.add_format({"fn", "classid", "id", "cx", "cy", "w", "h"});
    // The frame is given no database of its own, and the output then carries this name.
    f.io.database_name = "my db";
    FrameGt frame = pixel_frame(640, 480, {});
    GtBox box;
    box.x = 10;
    box.y = 20;
    // An odd width shows the rounding of the centre: 101 / 2 is 50 in integer division, so xcenter
    // is 10 + 50 = 60. The even height gives 20 + 25 = 45.
    box.w = 101;
    box.h = 50;
    box.classid = 4;
    box.id = 17;
    box.subcategory = "rear";
    box.truncated = 1;
    box.difficult = 1;
    frame.append_copy(box, 0.0, false, -1);
    std::string out;
    EXPECT_EQ(f.io.save_xml_separate(out, format, 12, frame, "f", "clip.avi", "/v/clip.avi"), 0);
    EXPECT_EQ(out,
              "<annotation>\n\t<folder>f</folder>\n\t<filename>clip.avi</filename>\n"
              "\t<path>/v/clip.avi</path>\n\t<framenumber>12</framenumber>\n"
              "\t<source>\n\t\t<database>my db</database>\n\t</source>\n"
              "\t<size>\n\t\t<width>640</width>\n\t\t<height>480</height>\n\t\t<depth>3</depth>\n"
              "\t</size>\n\t<segmented>0</segmented>\n"
              "\t<object>\n\t\t<classid>4</classid>\n\t\t<id>17</id>\n"
              "\t\t<subcategory>rear</subcategory>\n\t\t<pose>Unspecified</pose>\n"
              "\t\t<truncated>1</truncated>\n\t\t<bndbox>\n"
              "\t\t\t<xcenter>60</xcenter>\n\t\t\t<ycenter>45</ycenter>\n"
              "\t\t\t<width>101</width>\n\t\t\t<height>50</height>\n"
              "\t\t</bndbox>\n\t</object>\n</annotation>\n");
}

TEST(XmlWriterTest, NormalizedElementsStandInForMissingPixelOnes) {
    GtIoFixture f;
    const int format = f.add_format({"cname", "nx1", "ny1", "nx2", "ny2"});
    // The box is chosen so that its fractions are exact and short in print: 160 / 640 = 0.25, 60 /
    // 480 = 0.125, (160 + 320) / 640 = 0.75 and (60 + 120) / 480 = 0.375.
    const FrameGt frame = pixel_frame(640, 480, {{160, 60, 320, 120, "car"}});
    std::string out;
    EXPECT_EQ(f.io.save_xml_separate(out, format, 0, frame, "", "", ""), 0);
    EXPECT_NE(out.find("\t\t<bndbox>\n\t\t\t<xmin_normalized>0.25</xmin_normalized>\n"
                       "\t\t\t<ymin_normalized>0.125</ymin_normalized>\n"
                       "\t\t\t<xmax_normalized>0.75</xmax_normalized>\n"
                       "\t\t\t<ymax_normalized>0.375</ymax_normalized>\n\t\t</bndbox>\n"),
              std::string::npos)
        << out;
    FrameGt loaded;
    std::istringstream in(out);
    ASSERT_EQ(f.io.load_xml_separate(in, format, loaded), 0);
    EXPECT_TRUE(loaded.normalized());
    // A load keeps fractions as they are and marks the frame as normalized; this call turns them
    // into pixels, and only then can the boxes be compared with the original.
    loaded.resolve_normalized();
    EXPECT_EQ(summary(loaded), summary(frame));

    // Without an image size there is nothing to divide by, so the writer has to fail with 2
    // instead of writing fractions.
    FrameGt unsized = pixel_frame(-1, -1, {{1, 1, 5, 5, "car"}});
    out.clear();
    EXPECT_EQ(f.io.save_xml_separate(out, format, 0, unsized, "", "", ""), 2);
    EXPECT_EQ(f.platform.last_message(), "Save failed: internal Error (missing image size)!");
}

TEST(XmlWriterTest, MarkupInTextsIsEscapedAndReadBackUnchanged) {
    GtIoFixture f;
    FrameGt frame = pixel_frame(64, 48, {});
    GtBox box;
    // The box needs a real size, because the reader refuses one with zero width or height.
    box.w = 5;
    box.h = 5;
    box.label = "a&b<c";
    box.pose = "\"quoted\" 'x' >";
    // This text already looks like a reference. It must be escaped once more on writing and
    // translated just once on reading; a second translation would turn it into a bare ampersand.
    box.subcategory = "&amp;";
    frame.append_copy(box, 0.0, false, -1);
    frame.segmented = "<1>";
    frame.database = "R&D";
    std::string out;
    ASSERT_EQ(f.io.save_xml_separate(out, kPascalVoc, 0, frame, "a<b", "x&y.png", "/a<b/x&y.png"),
              0);
    EXPECT_NE(out.find("<name>a&amp;b&lt;c</name>"), std::string::npos) << out;
    EXPECT_NE(out.find("<folder>a&lt;b</folder>"), std::string::npos) << out;
    EXPECT_NE(out.find("<path>/a&lt;b/x&amp;y.png</path>"), std::string::npos) << out;
    EXPECT_NE(out.find("<pose>&quot;quoted&quot; &apos;x&apos; &gt;</pose>"), std::string::npos);

    FrameGt loaded;
    std::istringstream in(out);
    ASSERT_EQ(f.io.load_xml_separate(in, kPascalVoc, loaded), 0);
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded.box(0).label, "a&b<c");
    EXPECT_EQ(loaded.box(0).pose, "\"quoted\" 'x' >");
    EXPECT_EQ(loaded.box(0).subcategory, "&amp;");
    EXPECT_EQ(loaded.segmented, "<1>");
    EXPECT_EQ(loaded.database, "R&D");
    // Saving the loaded frame again must give the same bytes, which also covers what the checks
    // above do not look at one by one.
    std::string again;
    f.io.save_xml_separate(again, kPascalVoc, 0, loaded, "a<b", "x&y.png", "/a<b/x&y.png");
    EXPECT_EQ(again, out);
}

// Builds one annotation. The size, database and segmented values differ from those of the frame
// being loaded into, so a test can tell which came from the document. The head goes in front, for
// the frame number or file name that merged files need.
std::string record(const std::string& objects, const std::string& head = "") {
    return "<annotation>" + head +
           "<size><width>640</width><height>480</height><depth>3</depth></size>"
           "<source><database>db</database></source><segmented>1</segmented>" +
           objects + "</annotation>";
}

// The name is inserted without escaping, so that cases can pass references such as &#33; to the
// reader.
std::string object(const std::string& name, const std::string& bndbox) {
    return "<object><name>" + name + "</name><bndbox>" + bndbox + "</bndbox></object>";
}

// Reads as x 10, y 20, width 110 - 10 = 100 and height 220 - 20 = 200.
const std::string kCorners = "<xmin>10</xmin><ymin>20</ymin><xmax>110</xmax><ymax>220</ymax>";

struct XmlReadCase {
    const char* name;
    // The tokens do not dictate which coordinates are read: in the case "present_elements_decide"
    // the format is the built-in one with corners, yet the reader works from the elements it
    // finds. With ymin 20 and ycenter 25, the height is twice the difference, 10.
    std::vector<std::string> tokens;  // empty: the built-in "pascal voc"
    std::string content;
    // In pixels, after fractions are resolved against the 640 x 480 of the record. A centre of 0.5
    // and a width of 0.5 are 320 and 320, so x is 320 - 160 = 160. For pixel centres half the size
    // is rounded down: ycenter 50 with height 11 gives 50 - 5 = 45.
    std::vector<BoxSummary> boxes;  // expected when `message` is empty
    std::string message = {};
    // Compared only when a message is expected. In these cases 1 stands for a document that cannot
    // be parsed or a field that is not a number, and 2 for values that were read but are not
    // acceptable, such as an empty box or an unknown class id.
    int result = 0;
};

class XmlReadTest : public ::testing::TestWithParam<XmlReadCase> {};

TEST_P(XmlReadTest, ReadsTheBoxesOrLeavesTheFrameAsItWas) {
    const XmlReadCase& c = GetParam();
    GtIoFixture f;
    const int format = c.tokens.empty() ? kPascalVoc : f.add_format(c.tokens);
    // Size, database and box all differ from what the documents hold, so the failure branch can
    // detect even a partly applied load.
    FrameGt frame = pixel_frame(320, 240, {kOld});
    std::istringstream in(c.content);
    const int result = f.io.load_xml_separate(in, format, frame);
    if (c.message.empty()) {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(f.messages().empty()) << f.platform.last_message();
        // Needed for the cases with fractions; pixel boxes pass through it unchanged.
        frame.resolve_normalized();
        EXPECT_EQ(summary(frame), c.boxes);
    } else {
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(f.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(summary(frame), std::vector<BoxSummary>{kOld});
        EXPECT_EQ(frame.width, 320);
        EXPECT_EQ(frame.database, "Unknown");
        // A failed load must not mark the frame as changed either.
        EXPECT_FALSE(frame.dirty());
    }
}

// Gives a well-formed element tree of exactly this depth, so a refusal can only be about the
// depth.
std::string nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

// An object that fails spoils the whole document: in "second_object_fails" the good first object
// is not kept. Byte positions in the messages count from 0. "<annotation><object>" is 12 + 8 = 20
// bytes long, so its data ends at byte 20, and in "binary" the NUL at byte 5 ends the data
// although the string has nine bytes. A depth of 256 is still read, which pins the limit from both
// sides together with the case of 100000.
INSTANTIATE_TEST_SUITE_P(
    Xml, XmlReadTest,
    ::testing::Values(
        XmlReadCase{
            "corners", {}, record(object("person", kCorners)), {{10, 20, 100, 200, "person"}}},
        XmlReadCase{"centre_and_size",
                    {"cname", "cx", "cy", "w", "h"},
                    record(object("car",
                                  "<xcenter>50</xcenter><ycenter>50</ycenter>"
                                  "<width>21</width><height>11</height>")),
                    {{40, 45, 21, 11, "car"}}},
        XmlReadCase{"present_elements_decide",
                    {},
                    record(object("car",
                                  "<xmin>10</xmin><ymin>20</ymin><width>5</width>"
                                  "<ycenter>25</ycenter>")),
                    {{10, 20, 5, 10, "car"}}},
        XmlReadCase{"fractions",
                    {"cname", "ncx", "ncy", "nw", "nh"},
                    record(object("car",
                                  "<xcenter_normalized>0.5</xcenter_normalized>"
                                  "<ycenter_normalized> 0.25\n</ycenter_normalized>"
                                  "<width_normalized>0.5</width_normalized>"
                                  "<height_normalized>0.25</height_normalized>")),
                    {{160, 60, 320, 120, "car"}}},
        XmlReadCase{"references_translated_text_kept",
                    {},
                    "\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- <annotation> -->" +
                        record(object(" a&amp;b&#33; ", kCorners)),
                    {{10, 20, 100, 200, " a&b! "}}},
        XmlReadCase{"text_ends_at_a_nul_reference",
                    {},
                    record(object("a&#;b", kCorners) + object("c&#0;d", kCorners)),
                    {{10, 20, 100, 200, "a"}, {10, 20, 100, 200, "c"}}},
        XmlReadCase{"label_from_class_id",
                    {"classid", "x1", "y1", "w", "h"},
                    record("<object><classid>2</classid><bndbox><xmin>1</xmin><ymin>1</ymin>"
                           "<width>5</width><height>5</height></bndbox></object>"),
                    {{1, 1, 5, 5, "bicycle"}}},
        XmlReadCase{"no_objects", {}, record(""), {}},
        XmlReadCase{"empty_box",
                    {},
                    record(object("person",
                                  "<xmin>10</xmin><ymin>20</ymin>"
                                  "<xmax>10</xmax><ymax>220</ymax>")),
                    {},
                    "Load failed: invalid bbox (w = 0, h = 200)",
                    2},
        XmlReadCase{"second_object_fails",
                    {},
                    record(object("a", kCorners) + object("b", "<xmin>5</xmin>")),
                    {},
                    "Load failed: invalid bbox (w = 0, h = 0)",
                    2},
        XmlReadCase{"object_without_bndbox",
                    {},
                    record("<object><name>a</name></object>"),
                    {},
                    "Load failed: invalid bbox (w = 0, h = 0)",
                    2},
        XmlReadCase{"fraction_missing",
                    {"cname", "nx1", "ny1", "nw", "nh"},
                    record(object("a",
                                  "<xmin_normalized>0.1</xmin_normalized>"
                                  "<ymin_normalized>0.1</ymin_normalized>"
                                  "<width_normalized>0.5</width_normalized>")),
                    {},
                    "Load failed: invalid bbox (nw = 0.500000, nh = 0.000000)",
                    2},
        XmlReadCase{"class_id_past_the_classes",
                    {"classid", "x1", "y1", "w", "h"},
                    record("<object><classid>7</classid><bndbox><xmin>1</xmin><ymin>1</ymin>"
                           "<width>5</width><height>5</height></bndbox></object>"),
                    {},
                    "Load failed: invalid class id (7)",
                    2},
        XmlReadCase{"coordinate_with_trailing_text",
                    {},
                    record(object("a",
                                  "<xmin>10px</xmin><ymin>20</ymin><xmax>110</xmax>"
                                  "<ymax>220</ymax>")),
                    {},
                    "Load failed: format mismatch! <xmin>: '10px' is not a number.",
                    1},
        XmlReadCase{"class_name_where_the_class_id_belongs",
                    {"classid", "x1", "y1", "w", "h"},
                    record("<object><classid>car</classid><bndbox><xmin>1</xmin><ymin>1</ymin>"
                           "<width>5</width><height>5</height></bndbox></object>"),
                    {},
                    "Load failed: format mismatch! <classid>: 'car' is not a number.",
                    1},
        XmlReadCase{"fraction_in_hexadecimal",
                    {"cname", "nx1", "ny1", "nw", "nh"},
                    record(object("a",
                                  "<xmin_normalized>0x1</xmin_normalized>"
                                  "<ymin_normalized>0.1</ymin_normalized>"
                                  "<width_normalized>0.5</width_normalized>"
                                  "<height_normalized>0.5</height_normalized>")),
                    {},
                    "Load failed: format mismatch! <xmin_normalized>: '0x1' is not a number.",
                    1},
        XmlReadCase{"plural_root",
                    {},
                    "<annotations>" + object("a", kCorners) + "</annotations>",
                    {},
                    "Load failed: invalid xml (no <annotation> tag)!",
                    1},
        XmlReadCase{"empty_file", {}, "", {}, "Load failed: invalid xml (no <annotation> tag)!", 1},
        XmlReadCase{"cut_short",
                    {},
                    "<annotation><object>",
                    {},
                    "Load failed: invalid xml (unexpected end of data at byte 20)",
                    1},
        XmlReadCase{"text_outside_elements",
                    {},
                    "annotation",
                    {},
                    "Load failed: invalid xml (expected < at byte 0)",
                    1},
        XmlReadCase{"binary",
                    {},
                    std::string("<a>\x01\xff\0<b>", 9),
                    {},
                    "Load failed: invalid xml (unexpected end of data at byte 5)",
                    1},
        XmlReadCase{"deep_nesting",
                    {},
                    nested(100000),
                    {},
                    "Load failed: invalid xml (elements nested deeper than 256 levels)",
                    1},
        XmlReadCase{"nesting_at_the_limit", {}, nested(256) + record(""), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlReaderTest, TheFrameTakesSizeDatabaseAndSegmentedFromTheFile) {
    GtIoFixture f;
    // The frame starts without a size, so 640 and 480 can only have come from the document.
    FrameGt frame = pixel_frame(-1, -1, {kOld});
    std::istringstream in(record(object("person", kCorners)));
    ASSERT_EQ(f.io.load_xml_separate(in, kPascalVoc, frame), 0);
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    EXPECT_EQ(frame.depth, 3);
    EXPECT_EQ(frame.database, "db");
    EXPECT_EQ(frame.segmented, "1");
    EXPECT_FALSE(frame.normalized());
}

// The count has to agree with the elements the parser would enter. Tags inside comments, CDATA,
// processing instructions, a DOCTYPE or quoted attribute values must not count, or good files
// would be refused. In the first case a, c and e are nested, which makes 3, while b closes itself
// and "<d>" is only an attribute value.
TEST(XmlReaderTest, NestingCountFollowsTheParsersGrammar) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"<a><b/><c x='>' y=\"<d>\"><e></e></c></a>", 3},
        {"<!-- <a><a><a> --><a/>", 1},
        {"<a><![CDATA[<b><b><b>]]></a>", 1},
        {"<!DOCTYPE a [<!ELEMENT a (b)>]><a></a>", 1},
        {"<?pi <a><a>?><a/>", 1},
        {"<a></a><b></b>", 1},
        {"<a><b>text</b ><c/ ><d><e><f>", 2},  // stops where the parser would
        {"</a></a><a><a>", 1},                 // the parser enters one element, then stops
        {"", 0}};
    for (const auto& [text, depth] : cases)
        EXPECT_EQ(xml_nesting_depth(text.c_str()), depth) << text;
}

// ---- one file for the whole media

struct XmlMergedFixture : GtIoFixture {
    // Four frames make 0 to 3 the valid frame numbers and 4 the first one past the end. Only frame
    // 3 holds a box, the one that failed loads must preserve.
    XmlMergedFixture() {
        sequence.resize(4);
        sequence[3] = pixel_frame(640, 480, {kOld});
    }
    // Loads into the sequence of the fixture, so successive calls in one test work on what the
    // earlier ones left there.
    int load(const std::string& content, MediaKind kind,
             const std::vector<std::string>& names = {}) {
        std::istringstream in(content);
        return io.load_xml_merged(in, format, kind, names, sequence);
    }
    GtSequence sequence;
    // A test that saves with another format has to set this before it calls load, as both sides
    // must use the same one.
    int format = kPascalVoc;
};

std::string framenumber(int n) {
    return "<framenumber>" + std::to_string(n) + "</framenumber>";
}
std::string filename(const std::string& name) {
    return "<filename>" + name + "</filename>";
}

// Loading is all or nothing. The first record is valid and belongs to frame 1, but the second has
// only a file name, which does not identify a frame in a video, so frame 1 must stay empty too. A
// missing number is reported as -1.
TEST(XmlMergedTest, AVideoRecordWithoutFrameNumberFailsAndChangesNothing) {
    XmlMergedFixture f;
    const auto before = summary(f.sequence);
    const std::string content = record(object("a", kCorners), framenumber(1)) +
                                record(object("b", kCorners), filename("clip.avi"));
    EXPECT_EQ(f.load(content, MediaKind::Video), 2);
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{"Load faied: framenumber is missing or invalid (-1)"});
    EXPECT_EQ(summary(f.sequence), before);

    EXPECT_EQ(f.load(record(object("a", kCorners), framenumber(4)), MediaKind::Video), 2);
    EXPECT_EQ(f.platform.last_message(), "Load faied: framenumber is missing or invalid (4)");
    // A complete record followed by a broken tag still fails as a whole, with 1 for malformed XML.
    EXPECT_EQ(f.load(record(object("a", kCorners)) + "<annotation", MediaKind::Video), 1);
    // With a start position of 0, rfind succeeds only at the beginning of the text, so this checks
    // the prefix and leaves the parser's own detail open.
    EXPECT_EQ(f.platform.last_message().rfind("Load failed: invalid xml (", 0), 0u);
    EXPECT_EQ(summary(f.sequence), before);
}

TEST(XmlMergedTest, AnImageRecordMustNameAnImageOfTheFolder) {
    XmlMergedFixture f;
    const auto before = summary(f.sequence);
    const std::vector<std::string> images = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    // The first record names a known image and the second does not; the known one must not be
    // applied on its own.
    const std::string content = record(object("a", kCorners), filename("b.jpg")) +
                                record(object("b", kCorners), filename("x.jpg"));
    EXPECT_EQ(f.load(content, MediaKind::ImageFolder, images), 2);
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{"Load failed: filename is missing or invalid (x.jpg)"});
    EXPECT_EQ(summary(f.sequence), before);
    // One name for four frames is refused outright, since names and frames are matched by index.
    EXPECT_EQ(f.load(content, MediaKind::ImageFolder, {"a.jpg"}), 2);
    EXPECT_EQ(f.platform.last_message(), "Internal Error: invalid iname_list size!");
}

TEST(XmlMergedTest, RecordsRoundTripAndFramesWithoutBoxesWriteNothing) {
    for (const MediaKind kind : {MediaKind::Video, MediaKind::ImageFolder}) {
        XmlMergedFixture f;
        // The format includes id because the summaries compare ids as well; without it the 3 and
        // the 9 would be lost in the file.
        f.format = f.add_format({"cname", "id", "x1", "y1", "w", "h"});
        const std::vector<std::string> images = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
        // Together with the box of frame 3 this makes two frames with boxes. Two records are
        // therefore expected, not three: both boxes of frame 1 share one.
        f.sequence[1] = pixel_frame(640, 480, {{5, 6, 7, 8, "x", 3}, {1, 1, 2, 2, "y"}});
        std::string out;
        ASSERT_EQ(f.io.save_xml_merged(append_to(out), f.format, kind, images, f.sequence, "/m/",
                                       "m", "clip.avi"),
                  0);
        std::size_t records = 0;
        // The search resumes one character further on, and closing tags do not match because of
        // their slash.
        for (std::size_t at = out.find("<annotation>"); at != std::string::npos;
             at = out.find("<annotation>", at + 1)) {
            ++records;
        }
        EXPECT_EQ(records, 2u);
        // The format has no "fn" token, yet a merged video file must carry the frame number, as
        // the reader has nothing else to place the record by.
        if (kind == MediaKind::Video) {
            EXPECT_NE(out.find("\t<filename>clip.avi</filename>\n\t<path>/m/clip.avi</path>\n"
                               "\t<framenumber>3</framenumber>\n"),
                      std::string::npos);
        } else {
            // The source element directly after the path shows that no frame number is written for
            // images; there the file name identifies the frame.
            EXPECT_NE(out.find("\t<filename>d.jpg</filename>\n\t<path>/m/d.jpg</path>\n"
                               "\t<source>"),
                      std::string::npos);
        }
        const auto saved = summary(f.sequence);
        // All frames are emptied first, so the boxes compared afterwards can only come from the
        // loaded text.
        for (FrameGt& frame : f.sequence.frames)
            frame.reset();
        EXPECT_EQ(f.load(out, kind, images), 0);
        EXPECT_EQ(summary(f.sequence), saved);
        EXPECT_TRUE(f.messages().empty());
    }
}

// In a merged file the absence of records is a valid state meaning no boxes anywhere, so the load
// succeeds, removes the old box and marks the frame as changed. The one-frame reader instead fails
// on a document without an annotation.
TEST(XmlMergedTest, AFileWithoutRecordsEmptiesEveryFrame) {
    XmlMergedFixture f;
    EXPECT_EQ(f.load("<other/>", MediaKind::Video), 0);
    EXPECT_FALSE(f.sequence.any_box());
    EXPECT_TRUE(f.sequence[3].dirty());

    // A sequence without frames has its own result, 3, distinct from the 2 for a name list of the
    // wrong length.
    GtSequence none;
    std::string out;
    EXPECT_EQ(
        f.io.save_xml_merged(append_to(out), kPascalVoc, MediaKind::Video, {}, none, "", "", ""),
        3);
    EXPECT_EQ(f.io.save_xml_merged(append_to(out), kPascalVoc, MediaKind::ImageFolder, {"a.jpg"},
                                   f.sequence, "", "", ""),
              2);
    EXPECT_EQ(f.platform.last_message(), "Internal Error: invalid iname_list size!");
    // Neither refused save may have appended anything, not even an opening tag.
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace velmora
