#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/status_line.h"
#include "support/annotation_setup.h"
#include "support/gt_command_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::GtCommandFixture;

// The status line tells for a while what a save wrote.
class GtSaveStatusTest : public GtCommandFixture {
  protected:
    std::string status() const { return ws.panel.text(kStatusLine); }
    int lifetime() const { return ws.panel.get(kStatusLine).text_lifetime_ms; }
    std::size_t files_in(const std::string& folder) const {
        return testing::file_names(dir.file(folder)).size();
    }
};

TEST_F(GtSaveStatusTest, SaveAsIntoAFolderCountsTheFilesItWrote) {
    struct Case {
        int format;
        GtFileType type;
        std::string folder;
    };
    open_clip();
    // Without IDs, which the formats would drop after a question.
    draw({0, "car", -1, {2, 3, 20, 10}});
    draw({0, "person", -1, {30, 5, 8, 20}});
    draw({4, "car", -1, {4, 3, 20, 10}});
    draw({12, "dog", -1, {40, 20, 15, 12}});
    // Darknet YOLO adds its classes.txt to the three frame files.
    for (const Case& c : {Case{kPascalVoc, GtFileType::XmlSeparate, "voc"},
                          Case{kDarknetYolo, GtFileType::TxtSeparate, "yolo"}}) {
        choose(c.format, c.type);
        save_as(place_for(c.folder, c.type), c.type);
        ASSERT_TRUE(platform.messages.empty()) << platform.last_message();
        EXPECT_EQ(status(), "Saved " + std::to_string(files_in(c.folder)) + " files") << c.folder;
        EXPECT_EQ(lifetime(), kPassingStatusMilliseconds);
    }
    EXPECT_EQ(files_in("yolo"), 4u);
}

TEST_F(GtSaveStatusTest, AMergedFileIsNamed) {
    open_clip();
    draw({0, "car", 3, {2, 3, 20, 10}});
    const int format = add_id_format(GtFileType::TxtMerged);
    choose(format, GtFileType::TxtMerged);
    save_as(place_for("merged", GtFileType::TxtMerged), GtFileType::TxtMerged);
    ASSERT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(status(), "Saved clip.txt");

    ws.panel.set_text(kStatusLine, "");
    draw({1, "car", 3, {3, 3, 20, 10}});
    run(kGtSave);
    EXPECT_EQ(status(), "Saved clip.txt");
    EXPECT_EQ(lifetime(), kPassingStatusMilliseconds);
}

TEST_F(GtSaveStatusTest, SaveCountsTheChangedFilesAndTheOnesItRemoved) {
    open_clip();
    choose(kPascalVoc, GtFileType::XmlSeparate);
    draw({0, "car", -1, {2, 3, 20, 10}});
    draw({12, "dog", -1, {10, 10, 8, 8}});
    save_as(place_for("gt", GtFileType::XmlSeparate), GtFileType::XmlSeparate);
    ASSERT_EQ(status(), "Saved 2 files");

    draw({5, "cat", -1, {1, 1, 9, 9}});
    run(kGtSave);
    EXPECT_EQ(status(), "Saved 1 file");

    testing::edit_frame(ws.document, 12, [](FrameGt& frame) { frame.clear_boxes(); });
    draw({6, "cat", -1, {1, 1, 9, 9}});
    draw({7, "cat", -1, {1, 1, 9, 9}});
    run(kGtSave);
    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(status(), "Saved 2 files, removed 1");
    EXPECT_FALSE(fs::exists(dir.file("gt/00000012.xml")));
}

TEST_F(GtSaveStatusTest, AFailedSaveSaysSoInItsMessageOnly) {
    open_clip();
    choose(kPascalVoc, GtFileType::XmlSeparate);
    draw({0, "car", -1, {2, 3, 20, 10}});
    save_as(place_for("gt", GtFileType::XmlSeparate), GtFileType::XmlSeparate);
    ASSERT_EQ(status(), "Saved 1 file");

    draw({3, "car", -1, {2, 3, 20, 10}});
    fs::create_directories(dir.file("gt/00000003.xml"));  // a folder where the file should be
    run(kGtSave);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].rfind("Save failed: ", 0), 0u) << platform.messages[0];
    EXPECT_EQ(status(), "");
}

}  // namespace
}  // namespace velmora
