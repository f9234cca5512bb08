// The formats examples/velmora.yml ships: each reads back what it writes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gt_test_support.h"

namespace velmora {
namespace {

using testing::BoxSummary;
using testing::GtIoFixture;
using testing::summary;

const std::string kExample = std::string(VELMORA_SOURCE_DIR) + "/examples/velmora.yml";

// A sequence of three 640 x 480 frames whose boxes carry every class name of `format` (the
// default set's names when it has none), spread over frames 0 and 2.
GtSequence sequence_for(const GtFormat& format) {
    // Frame 1 stays empty, so a round trip also covers a gap between two frames with boxes.
    GtSequence sequence;
    sequence.resize(3);
    for (FrameGt& frame : sequence.frames) {
        frame.width = 640;
        frame.height = 480;
        frame.depth = 3;
    }
    const std::vector<std::string>& names = format.classes.names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Even class indices go to frame 0 and odd ones to frame 2.
        FrameGt& frame = sequence[i % 2 == 0 ? 0 : 2];
        const int k = static_cast<int>(i);
        // Position and size both depend on k, so swapped fields or mixed-up boxes show in the
        // comparison: class 0 gives (1, 3, 17, 9) and class 2 gives (7, 7, 19, 13). The bottom
        // edge is 4k + 12, which stays within 480 up to k = 117. IDs start at 1, which keeps them
        // apart from the -1 that stands for no ID.
        frame.append_box(k + 1, 0, -1, {3 * k + 1, 2 * k + 3, 17 + k, 9 + 2 * k}, names[i]);
        // The box just appended is the last one, and its class id has to be the index of its name
        // in the format's own class list.
        frame.set_classid(frame.count() - 1, k);
    }
    return sequence;
}

// What a reader gives back of `written`: labels only through cname or classid, IDs only
// through id.
std::vector<std::vector<BoxSummary>> expected_back(const GtFormat& format,
                                                   const GtSequence& written) {
    // Starts from what was written and blanks what the format cannot carry, so geometry must
    // survive in every format.
    auto frames = summary(written);
    for (auto& boxes : frames) {
        for (BoxSummary& box : boxes) {
            if (!format.has(FormatSpecifier::Cname) && !format.has(FormatSpecifier::Classid)) {
                box.label.clear();
            }
            // -1 is the default ID of BoxSummary, the value of a box whose file gave none.
            if (!format.has(FormatSpecifier::Id)) box.id = -1;
        }
    }
    return frames;
}

// Each format saves and loads through the same index, in memory, by one of four pairs of
// functions: merged or separate, XML or text. Messages are checked after each format, so a warning
// counts as a failure even when the boxes match.
TEST(ShippedFormatsTest, EveryFormatReadsBackWhatItWrites) {
    GtIoFixture f;
    ASSERT_TRUE(f.io.load_formats(kExample));
    ASSERT_TRUE(f.messages().empty()) << f.platform.last_message();
    // Guards the loop below, which would pass without testing anything if the list were empty.
    ASSERT_GE(f.io.formats.size(), 7u);
    const std::vector<std::string> names = {"000001.jpg", "000002.jpg", "000003.jpg"};
    for (int index = 0; index < static_cast<int>(f.io.formats.size()); ++index) {
        const GtFormat& format = f.io.formats[index];
        SCOPED_TRACE(format.name);
        // A format that stores image names needs a medium that has them; the others are tried as
        // video.
        const MediaKind kind =
            format.has(FormatSpecifier::Iname) ? MediaKind::ImageFolder : MediaKind::Video;
        ASSERT_FALSE(f.io.validate_format(format, kind, false));
        const GtSequence written = sequence_for(format);
        GtSequence read;
        read.resize(3);
        // The reader's frames get their size before loading, because relative coordinates can only
        // become pixels once width and height are known.
        for (FrameGt& frame : read.frames) {
            frame.width = 640;
            frame.height = 480;
        }
        const bool merged =
            format.file_type == GtFileType::XmlMerged || format.file_type == GtFileType::TxtMerged;
        const bool xml = format.file_type == GtFileType::XmlSeparate ||
                         format.file_type == GtFileType::XmlMerged;
        if (merged) {
            std::string text;
            ASSERT_EQ(xml ? f.io.save_xml_merged(append_to(text), index, kind, names, written,
                                                 "/m/", "m", "v.avi")
                          : f.io.save_text_merged(append_to(text), index, kind, names, written),
                      0);
            std::istringstream in(text);
            ASSERT_EQ(xml ? f.io.load_xml_merged(in, index, kind, names, read)
                          : f.io.load_text_merged(in, index, kind, names, read),
                      0)
                << text;
        } else {
            for (int i = 0; i < written.size(); ++i) {
                // An empty frame is neither saved nor loaded; its counterpart in the read sequence
                // stays empty and still matches.
                if (written[i].empty()) continue;
                std::string text;
                ASSERT_EQ(xml ? f.io.save_xml_separate(text, index, i, written[i], "m", names[i],
                                                       "/m/" + names[i])
                              : f.io.save_text_separate(text, index, i, written[i], names[i]),
                          0);
                std::istringstream in(text);
                ASSERT_EQ(xml ? f.io.load_xml_separate(in, index, read[i])
                              : f.io.load_text_separate(in, index, read[i]),
                          0)
                    << text;
            }
        }
        // Turns coordinates that were read as fractions of the frame into pixels; comparing before
        // this step would not see the final values.
        for (FrameGt& frame : read.frames)
            frame.resolve_normalized();
        // Whole sequences are compared frame by frame, so a box that lands in the wrong frame
        // fails too.
        EXPECT_EQ(summary(read), expected_back(format, written));
        EXPECT_TRUE(f.messages().empty()) << f.platform.last_message();
    }
}

// Matches the part of a listed name after a ". " prefix, so the tests do not depend on a format's
// position. Returns -1 when nothing matches; callers must check that before using it as an index.
int format_named(const GtIo& io, const std::string& name) {
    for (int i = 0; i < static_cast<int>(io.formats.size()); ++i) {
        if (io.formats[i].name.ends_with(". " + name)) return i;
    }
    return -1;
}

// MOT Challenge ground truth as motmetrics reads it: comma separated FrameId, Id, X, Y, Width,
// Height, Confidence, ClassId, Visibility; frames and the box corner counted from 1.
TEST(ShippedFormatsTest, MotChallengeWritesAnImageFolderSequenceFromFrameOne) {
    GtIoFixture f;
    ASSERT_TRUE(f.io.load_formats(kExample));
    const int mot = format_named(f.io, "mot challenge");
    ASSERT_GE(mot, 0);
    const std::vector<std::string> names = {"000001.jpg", "000002.jpg", "000003.jpg"};
    GtSequence sequence;
    sequence.resize(3);
    // Corners are zero based in memory and one based in the file: (10, 20) is written as 11,21 and
    // (0, 0) as 1,1. Width and height are not shifted.
    sequence[0] = testing::pixel_frame(640, 480, {{10, 20, 30, 40, "", 1}, {0, 0, 5, 6, "", 2}});
    sequence[2] = testing::pixel_frame(640, 480, {{12, 22, 30, 40, "", 1}});
    std::string text;
    ASSERT_EQ(f.io.save_text_merged(append_to(text), mot, MediaKind::ImageFolder, names, sequence),
              0);
    EXPECT_EQ(text,
              "1,1,11,21,30,40,1,-1,-1\n"
              "1,2,1,1,5,6,1,-1,-1\n"
              "3,1,13,23,30,40,1,-1,-1\n");

    GtSequence read;
    read.resize(3);
    std::istringstream in(text);
    ASSERT_EQ(f.io.load_text_merged(in, mot, MediaKind::ImageFolder, names, read), 0);
    EXPECT_EQ(summary(read), summary(sequence));
    // The constant columns are not read: other confidences and classes load alike.
    std::istringstream other("2,7,1,1,5,5,0,3,0.25\n");
    // Frame number 2 is index 1, which the first load left empty, so the single box there comes
    // from this line alone.
    ASSERT_EQ(f.io.load_text_merged(other, mot, MediaKind::Video, {}, read), 0);
    EXPECT_EQ(summary(read[1]), (std::vector<BoxSummary>{{0, 0, 5, 5, "", 7}}));
    // Frame 0 does not exist when frames count from 1.
    std::istringstream zero("0,7,1,1,5,5,1,-1,-1\n");
    // With counting from 1, frame number 0 would be index -1.
    EXPECT_EQ(f.io.load_text_merged(zero, mot, MediaKind::Video, {}, read), 2);
    EXPECT_EQ(f.platform.last_message(), "Load failed: invalid frame number (0)");
}

TEST(ShippedFormatsTest, CsvTableStartsWithItsHeader) {
    GtIoFixture f;
    ASSERT_TRUE(f.io.load_formats(kExample));
    const int csv = format_named(f.io, "csv table");
    ASSERT_GE(csv, 0);
    const std::vector<std::string> names = {"a.jpg", "b.jpg"};
    GtSequence sequence;
    sequence.resize(2);
    // The columns hold corners, not sizes: x2 is 10 + 30 = 40 and y2 is 20 + 40 = 60. Frame 0 has
    // no boxes and so adds no row, leaving b.jpg directly below the header.
    sequence[1] = testing::pixel_frame(640, 480, {{10, 20, 30, 40, "traffic light"}});
    std::string text;
    ASSERT_EQ(f.io.save_text_merged(append_to(text), csv, MediaKind::ImageFolder, names, sequence),
              0);
    EXPECT_EQ(text, "image,label,x1,y1,x2,y2\nb.jpg,traffic light,10,20,40,60\n");
}

}  // namespace
}  // namespace velmora
