#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "export/image_export.h"
#include "platform/control_id.h"
#include "support/export_fixture.h"
#include "support/video_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class ImageExportTest : public testing::ExportFixture {
  protected:
    // An image folder of three noise images of different formats and sizes.
    void open_shots() {
        make_noise_image("shots/b.png", {160, 120}, 1);
        make_noise_image("shots/a10.bmp", {40, 30}, 2);
        make_noise_image("shots/a9.png", {32, 32}, 3);
        open_folder_at(dir.file("shots"));
        // Numbers in names are ordered by value, so frame 0 is a9.png, 1 is a10.bmp and 2 is
        // b.png, which the tests rely on when they add boxes. A failed ASSERT here ends this
        // helper but not the test that called it.
        ASSERT_TRUE(ws.media.open);
        ASSERT_EQ(ws.media.image_names, (std::vector<std::string>{"a9.png", "a10.bmp", "b.png"}));
    }

    // Exports into the folder `name` of the temporary folder (made first) and returns it.
    std::string export_into(const std::string& name) {
        const std::string folder = dir.file(name);
        fs::create_directories(folder);
        // The folder picker takes its answer from this queue, so it must be filled before the
        // command runs.
        platform.folder_answers.push_back(folder);
        run(kSaveAsImages);
        return folder;
    }

    cv::Mat source(const std::string& name) {
        return cv::imread(dir.file("shots/" + name), cv::IMREAD_COLOR);
    }
};

TEST_F(ImageExportTest, ImagesKeepTheirNamesFormatsAndSizes) {
    open_shots();
    ws.panel.set_selection(kBoxDrawingCombo, kNoBoxes);
    // The panel was started with a configuration without keys, so the folder expected below has to
    // come from a later read of the file. The expected value also has a slash added at the end.
    write_config("gt_path_root: \"/data/gt\"");

    const std::string folder = export_into("out");

    EXPECT_EQ(platform.file_requests.back().initial_folder, "/data/gt/");
    EXPECT_EQ(testing::file_names(folder),
              (std::vector<std::string>{"a10.bmp", "a9.png", "b.png"}));
    for (const std::string name : {"a9.png", "a10.bmp", "b.png"}) {
        SCOPED_TRACE(name);
        // Lossless formats without drawing: the very same pixels.
        EXPECT_TRUE(testing::same_pixels(cv::imread(folder + "/" + name), source(name)));
    }
    EXPECT_EQ(platform.progress_updates, (std::vector<long long>{1, 2, 3}));
    expect_export_finished();
}

struct DrawingCase {
    const char* name;
    int mode;
    // Checks the exported frame against its source and the box drawn on it.
    std::function<void(const cv::Mat& written, const cv::Mat& source, const cv::Rect& box,
                       const cv::Scalar& colour)>
        check;
};

// The parameter comes through WithParamInterface because the base is already a gtest fixture;
// TestWithParam would bring in a second Test base.
class DrawingModeTest : public ImageExportTest,
                        public ::testing::WithParamInterface<DrawingCase> {};

TEST_P(DrawingModeTest, DrawsTheBoxAreaByTheMode) {
    open_shots();
    const cv::Rect box(60, 50, 40, 30);
    // The box covers x 60 to 99 and y 50 to 79, which fits b.png at 160 x 120 but neither of the
    // other images. Frame 2 is the one labelled frame, so b.png is the one file exported.
    add_box(2, 4, {box.x, box.y, box.width, box.height});
    ws.panel.set_selection(kBoxDrawingCombo, GetParam().mode);
    ws.panel.set_checked(kLabeledFramesOnly, true);

    const std::string folder = export_into("out");

    ASSERT_EQ(testing::file_names(folder), std::vector<std::string>{"b.png"});
    const cv::Mat written = cv::imread(folder + "/b.png");
    const cv::Mat original = source("b.png");
    ASSERT_EQ(written.size(), original.size());
    GetParam().check(written, original, box, ws.colors.color_for(4));
}

// The image with what the drawing may touch blanked: the box with its caption above, and the
// count in the top-left corner.
cv::Mat outside_drawing(const cv::Mat& image, const cv::Rect& box) {
    const cv::Rect whole(0, 0, image.cols, image.rows);
    // A sub-rectangle of a Mat shares its data, so blanking without the clone would change the
    // caller's image.
    cv::Mat masked = image.clone();
    // For the box at 60, 50 of 40 x 30 this blanks x 58 to 137 and y 25 to 81. The intersection is
    // needed for boxes near an edge, because OpenCV rejects a rectangle that reaches outside the
    // image.
    masked(cv::Rect(box.x - 2, box.y - 25, box.width + 40, box.height + 27) & whole).setTo(0);
    masked(cv::Rect(0, 0, 80, 40) & whole).setTo(0);
    return masked;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DrawingModeTest,
    ::testing::Values(
        DrawingCase{"BoxDrawing", kDrawBoxes,
                    [](const cv::Mat& written, const cv::Mat& source, const cv::Rect& box,
                       const cv::Scalar& colour) {
                        // The points checked are (60, 60), (80, 50) and (99, 70), on the left, top
                        // and right edges; br() is exclusive, hence the minus one.
                        const cv::Vec3b expected(colour[0], colour[1], colour[2]);
                        for (const cv::Point point :
                             {cv::Point(box.x, box.y + 10), cv::Point(box.x + 20, box.y),
                              cv::Point(box.br().x - 1, box.y + 20)}) {
                            EXPECT_EQ(written.at<cv::Vec3b>(point), expected) << point;
                        }
                        // The inside of the box stays as it was.
                        const cv::Rect inside(box.x + 2, box.y + 2, box.width - 4, box.height - 4);
                        EXPECT_TRUE(testing::same_pixels(written(inside), source(inside)));
                        // The count "n=1" is written in the top-left corner.
                        EXPECT_GT(cv::norm(written(cv::Rect(5, 10, 40, 21)),
                                           source(cv::Rect(5, 10, 40, 21)), cv::NORM_INF),
                                  0);
                        EXPECT_TRUE(testing::same_pixels(outside_drawing(written, box),
                                                         outside_drawing(source, box)));
                    }},
        DrawingCase{"NoBoxDrawing", kNoBoxes,
                    [](const cv::Mat& written, const cv::Mat& source, const cv::Rect&,
                       const cv::Scalar&) { EXPECT_TRUE(testing::same_pixels(written, source)); }},
        DrawingCase{"Mosaic", kMosaicBoxes,
                    [](const cv::Mat& written, const cv::Mat& source, const cv::Rect& box,
                       const cv::Scalar&) {
                        // 40 x 30 gives blocks of 10, each of one colour.
                        for (int y = box.y; y < box.br().y; y += 10) {
                            // Four columns by three rows give twelve blocks, counted from the
                            // box's own corner and not from the image's.
                            for (int x = box.x; x < box.br().x; x += 10) {
                                EXPECT_TRUE(testing::uniform(written(cv::Rect(x, y, 10, 10))))
                                    << x << "," << y;
                            }
                        }
                        EXPECT_GT(cv::norm(written(box), source(box), cv::NORM_INF), 0);
                        // Putting the source's box back must restore the whole image, which shows
                        // that this mode draws nothing outside the box, neither caption nor count.
                        cv::Mat restored = written.clone();
                        source(box).copyTo(restored(box));
                        EXPECT_TRUE(testing::same_pixels(restored, source));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageExportTest, VideoFramesAreNumberedWithTheConfiguredFormat) {
    open_video_at(make_video("media/clip.avi", 3));
    ASSERT_TRUE(ws.media.open);
    write_config("export_image_format: \"jpg\"");
    ws.panel.set_selection(kBoxDrawingCombo, kNoBoxes);

    const std::string folder = export_into("out");

    EXPECT_EQ(testing::file_names(folder),
              (std::vector<std::string>{"00000000.jpg", "00000001.jpg", "00000002.jpg"}));
    for (int frame = 0; frame < 3; ++frame) {
        const std::string path = folder + "/" + exported_frame_name(frame, "jpg");
        EXPECT_EQ(testing::read_file(path).substr(0, 2), "\xFF\xD8") << "a JPEG file";
        // JPEG is lossy, so the pixels are compared by their average difference and not for
        // equality.
        EXPECT_LT(testing::mean_difference(cv::imread(path), frames[frame]), 4.0);
    }
    expect_export_finished();
}

TEST(ExportedFrameNameTest, PadsTheIndexToEightDigits) {
    EXPECT_EQ(exported_frame_name(12, "png"), "00000012.png");
    EXPECT_EQ(exported_frame_name(0, "jpg"), "00000000.jpg");
    // Eight digits is a minimum width: an index of nine digits is kept whole.
    EXPECT_EQ(exported_frame_name(123456789, "bmp"), "123456789.bmp");
}

TEST_F(ImageExportTest, AFailedVideoFrameWriteEndsTheExportWithAMessage) {
    open_video_at(make_video("media/clip.avi", 3));
    write_config("export_image_format: \"nosuchformat\"");
    watch_modal_flag();
    const std::string folder = export_into("out");
    EXPECT_EQ(platform.messages, std::vector<std::string>{"Save failed: cannot write " + folder +
                                                          "/00000000.nosuchformat"});
    // One entry is for the folder picker and one for the message box; modal_open has to be set
    // during both.
    EXPECT_EQ(modal_seen, (std::vector<bool>{true, true}));
    EXPECT_TRUE(testing::file_names(folder).empty());
    EXPECT_TRUE(platform.progress_updates.empty());
    expect_export_finished();
}

TEST_F(ImageExportTest, UnreadableOrUnwritableImagesAreSkipped) {
    open_shots();
    // a9.png becomes unreadable, and a10.bmp cannot be written: a folder holds its name.
    fs::resize_file(dir.file("shots/a9.png"), 10);
    fs::create_directories(dir.file("out/a10.bmp"));
    const std::string folder = export_into("out");
    EXPECT_EQ(testing::file_names(folder), (std::vector<std::string>{"a10.bmp", "b.png"}));
    EXPECT_TRUE(fs::is_directory(folder + "/a10.bmp"));
    EXPECT_TRUE(platform.messages.empty());
    // Skipped images still count as progress and raise no message, unlike a failed video frame,
    // which ends the export.
    EXPECT_EQ(platform.progress_updates, (std::vector<long long>{1, 2, 3}));
}

TEST_F(ImageExportTest, CancelKeepsTheFilesWrittenSoFar) {
    open_video_at(make_video("media/clip.avi", 6));
    // Cancelling at update 2 comes after frames 0 and 1 are on disk, so six frames leave two
    // files.
    platform.cancel_progress_at_update = 2;
    EXPECT_EQ(testing::file_names(export_into("out")),
              (std::vector<std::string>{"00000000.png", "00000001.png"}));
    expect_export_finished();
}

TEST_F(ImageExportTest, WritingOverTheSourceImagesNeedsConfirmation) {
    open_shots();
    // With the labelled-only setting, a9.png is the one file the export would overwrite, and the
    // drawn box makes the overwriting visible in its pixels.
    add_box(0, 1, {2, 2, 20, 20});
    ws.panel.set_checked(kLabeledFramesOnly, true);
    const cv::Mat before = source("a9.png");
    // The refusal has to come first: once the export is confirmed the source file has changed, and
    // comparing it with the earlier pixels would no longer show that a refusal leaves it alone.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        platform.ok_cancel_answers.push_back(confirm);
        platform.folder_answers.push_back(dir.file("shots"));
        run(kSaveAsImages);
        EXPECT_EQ(testing::same_pixels(source("a9.png"), before), !confirm);
        expect_export_finished();
    }
    EXPECT_EQ(platform.questions.size(), 2u);
    // A different folder asks nothing.
    export_into("out");
    EXPECT_EQ(platform.questions.size(), 2u);
}

TEST_F(ImageExportTest, CancellingThePickerWritesNothing) {
    open_shots();
    // No folder answer is queued, which stands for a cancelled picker.
    run(kSaveAsImages);
    EXPECT_EQ(platform.progress_started, 0);
    EXPECT_EQ(testing::file_names(dir.file("shots")).size(), 3u);
    expect_export_finished();
}

}  // namespace
}  // namespace velmora
