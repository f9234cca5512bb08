#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/control_id.h"
#include "platform/status_line.h"
#include "support/export_fixture.h"
#include "support/video_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The status line tells for a while how many frames an export wrote, and where.
class ExportStatusTest : public testing::ExportFixture {
  protected:
    std::string status() const { return ws.panel.text(kStatusLine); }
    int lifetime() const { return ws.panel.get(kStatusLine).text_lifetime_ms; }

    void open_clip(int count) {
        open_video_at(make_video("media/clip.avi", count));
        ASSERT_TRUE(ws.media.open);
    }
    // SaveAs Video.. into `name`; returns the file's path.
    std::string export_video(const std::string& name) {
        const std::string path = dir.file(name);
        platform.save_file_answers.push_back(path);
        run(kSaveAsVideo);
        return path;
    }
    // as Images.. into the folder `name` (made first); returns the folder as the export names it.
    std::string export_images(const std::string& name) {
        fs::create_directories(dir.file(name));
        platform.folder_answers.push_back(dir.file(name));
        run(kSaveAsImages);
        return dir.file(name) + "/";
    }
};

TEST_F(ExportStatusTest, AFinishedExportCountsTheFramesItWrote) {
    open_clip(10);
    const std::string video = export_video("all.avi");
    ASSERT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(testing::decode_all(video).size(), 10u);
    EXPECT_EQ(status(), "Exported 10 frames to " + video);
    EXPECT_EQ(lifetime(), kPassingStatusMilliseconds);

    add_box(3, 0, {10, 8, 30, 20});
    add_box(7, 1, {5, 5, 20, 30});
    ws.panel.set_checked(kLabeledFramesOnly, true);
    const std::string labeled = export_video("labeled.avi");
    EXPECT_EQ(testing::decode_all(labeled).size(), 2u);
    EXPECT_EQ(status(), "Exported 2 frames to " + labeled);

    ws.panel.set_checked(kLabeledFramesOnly, false);
    const std::string folder = export_images("frames");
    EXPECT_EQ(testing::file_names(folder).size(), 10u);
    EXPECT_EQ(status(), "Exported 10 frames to " + folder);
}

TEST_F(ExportStatusTest, ImagesThatCouldNotBeWrittenAreNotCounted) {
    make_noise_image("shots/a.png", {40, 30}, 1);
    make_noise_image("shots/b.png", {40, 30}, 2);
    make_noise_image("shots/c.png", {40, 30}, 3);
    open_folder_at(dir.file("shots"));
    ASSERT_TRUE(ws.media.open);
    fs::create_directories(dir.file("out/b.png"));  // a folder holds its name
    const std::string folder = export_images("out");
    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(status(), "Exported 2 of 3 frames to " + folder);
}

TEST_F(ExportStatusTest, ACancelledExportSaysHowFarItGot) {
    open_clip(10);
    platform.cancel_progress_at_update = 3;
    const std::string video = export_video("out.avi");
    EXPECT_EQ(testing::decode_all(video).size(), 3u);
    EXPECT_EQ(status(), "Export cancelled: 3 of 10 frames written to " + video);
    EXPECT_EQ(lifetime(), kPassingStatusMilliseconds);

    // Cancel at the last frame cancels nothing.
    platform.progress_updates.clear();
    platform.cancel_progress_at_update = 10;
    const std::string whole = export_video("whole.avi");
    EXPECT_EQ(status(), "Exported 10 frames to " + whole);
}

TEST_F(ExportStatusTest, AnUnreadableFrameIsNamedWithTheFramesWrittenBeforeIt) {
    // Frames large enough that the reader keeps none of the later ones in its buffers.
    const std::string path = make_video("media/clip.avi", 8, "MJPG", {320, 240});
    open_video_at(path);
    ASSERT_EQ(ws.media.frame_count, 8);
    testing::cut_avi_in_frame(path, 5, 0);
    const std::string video = export_video("out.avi");
    EXPECT_TRUE(platform.messages.empty()) << platform.last_message();
    EXPECT_EQ(status(),
              "Export stopped at frame 5, which cannot be read: 5 of 8 frames written to " + video);
}

TEST_F(ExportStatusTest, AFailedExportSaysSoInItsMessageOnly) {
    open_clip(3);
    export_video("first.avi");
    ASSERT_EQ(status().rfind("Exported 3 frames", 0), 0u) << status();

    const std::string blocked = export_video("missing/folder/out.avi");
    EXPECT_EQ(platform.messages, std::vector<std::string>{"Save failed: cannot create " + blocked});
    EXPECT_EQ(status(), "");

    write_config("export_image_format: \"nosuchformat\"");
    export_video("second.avi");
    ASSERT_FALSE(status().empty());
    const std::string folder = export_images("out");
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1],
              "Save failed: cannot write " + folder + "00000000.nosuchformat");
    EXPECT_EQ(status(), "");
}

}  // namespace
}  // namespace velmora
