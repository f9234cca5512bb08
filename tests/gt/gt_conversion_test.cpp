/*
 * Runs a Pascal VOC to darknet YOLO conversion that has to fail, once per row of a case table, and
 * checks that it reports exactly one message and leaves the target folder as it was. Each row
 * supplies the contents of two source files and may name an image whose size is unknown. The media
 * facts are built in memory, so no image file is needed. The test writes the sources, seeds the
 * target with an old file, converts, then inspects the messages and the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gt/gt_conversion.h"
#include "gt_test_support.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::GtIoFixture;
using testing::kDarknetYolo;
using testing::kPascalVoc;

// Three images of 640 x 480, of which `unreadable` cannot be read.
MediaFacts image_folder(const std::string& unreadable = "") {
    MediaFacts media;
    media.kind = MediaKind::ImageFolder;
    media.image_names = {"a.png", "b.png", "c.png"};
    media.frame_count = 3;
    media.media_folder = "/images/";
    media.folder_name = "images";
    // The names are captured by copy, so the callback stays valid after this function returns.
    // With the default empty argument no name matches and each of the three frames reports 640 x
    // 480.
    media.image_size = [names = media.image_names, unreadable](int frame, int& width, int& height,
                                                               int& depth) {
        if (names[frame] == unreadable) return false;
        width = 640;
        height = 480;
        depth = 3;
        return true;
    };
    return media;
}

const char* const kVoc =
    "<annotation><object><name>%s</name><bndbox><xmin>64</xmin><ymin>48</ymin>"
    "<xmax>128</xmax><ymax>96</ymax></bndbox></object></annotation>";

std::string voc_with(const std::string& label) {
    char text[512];
    // snprintf cuts the result at 511 characters, so a very long label would give broken XML.
    std::snprintf(text, sizeof text, kVoc, label.c_str());
    return text;
}

struct FailureCase {
    const char* name;
    std::string unreadable;  // image whose size cannot be read
    std::string a_file;      // contents of voc/a.xml and voc/c.xml
    std::string c_file;
    std::string message;
};

class GtConversionFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GtConversionFailureTest, ReportsOnceAndWritesNothing) {
    const FailureCase& c = GetParam();
    GtIoFixture f;
    testing::TempDir dir;
    dir.write("voc/a.xml", c.a_file);
    dir.write("voc/c.xml", c.c_file);
    // An old target for frame 0, whose source is valid XML in each case, shows whether a failing
    // conversion overwrites files.
    dir.write("yolo/a.txt", "old");
    EXPECT_FALSE(convert_gt(f.io, image_folder(c.unreadable),
                            {kPascalVoc, GtFileType::XmlSeparate, dir.file("voc")},
                            {kDarknetYolo, GtFileType::TxtSeparate, dir.file("yolo")}));
    EXPECT_EQ(f.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(testing::read_file(dir.file("yolo/a.txt")), "old");
    // One entry means a.txt alone: a c.txt or a leftover temporary file would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("yolo")),
                            std::filesystem::directory_iterator()),
              1);
}

// The offset in the bad_file row is the length of its text: 12 bytes for the annotation tag plus 8
// for the object tag. The first field becomes part of the test name, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Conversion, GtConversionFailureTest,
    ::testing::Values(
        FailureCase{"unreadable_image", "c.png", voc_with("person"), voc_with("car"),
                    "Save failed: image size is unknown: c.png"},
        FailureCase{"bad_file", "", voc_with("person"), "<annotation><object>",
                    "Load failed: invalid xml (unexpected end of data at byte 20)"},
        FailureCase{"no_boxes", "", "<annotation/>", "<annotation/>", "There is no data to save!"},
        // Class id -1 would be read as another class or refused by readers.
        FailureCase{"labels_outside_the_classes", "", voc_with("unicorn"), voc_with("board"),
                    "Save failed: labels not in the classes set of darknet yolo: "
                    "unicorn, board"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
