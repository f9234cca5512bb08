#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "app/panel_commands.h"
#include "export/video_export.h"
#include "platform/control_id.h"
#include "support/export_fixture.h"
#include "support/oversized_image.h"
#include "support/video_fixture.h"
#include "view/frame_navigation.h"

namespace velmora {
namespace {

// Exports with a lossless codec, so that written frames can be compared pixel for pixel.
class VideoExportTest : public testing::ExportFixture {
  protected:
    // A test that needs another key as well passes kLossless along with it, so the codec stays
    // lossless; those about the codec write their own.
    VideoExportTest() { write_config(kLossless); }

    // The line break at the end lets a test append its next key on a line of its own.
    static constexpr const char* kLossless = "export_video_codec: \"HFYU\"\n";

    void open_clip(int count) {
        open_video_at(make_video("media/clip.avi", count));
        ASSERT_TRUE(ws.media.open);
    }

    // Exports to `name` in the temporary folder and returns its path.
    std::string export_to(const std::string& name) {
        const std::string path = dir.file(name);
        // The answer has to be queued before the command runs, because the save picker is answered
        // from this list during the run. With an empty list the picker counts as cancelled.
        platform.save_file_answers.push_back(path);
        run(kSaveAsVideo);
        return path;
    }
};

TEST_F(VideoExportTest, LabeledFramesOnlyWritesJustTheFramesWithBoxes) {
    open_clip(10);
    add_box(3, 0, {10, 8, 30, 20});
    add_box(7, 1, {5, 5, 20, 30});
    ws.panel.set_checked(kLabeledFramesOnly, true);
    // Boxes are not drawn, so the written frames can equal the source pixel for pixel.
    ws.panel.set_selection(kBoxDrawingCombo, kNoBoxes);

    const std::vector<cv::Mat> written = testing::decode_all(export_to("out.avi"));

    ASSERT_EQ(written.size(), 2u);
    EXPECT_TRUE(testing::same_pixels(written[0], frames[3]));
    EXPECT_TRUE(testing::same_pixels(written[1], frames[7]));
    EXPECT_EQ(platform.progress_started, 1);
    // Progress counts the frames written, 1 and 2, and not their numbers 3 and 7 in the clip.
    EXPECT_EQ(platform.progress_updates, (std::vector<long long>{1, 2}));
    expect_export_finished();
}

TEST_F(VideoExportTest, BoxDrawingBurnsInTheBoxesOfEachFrame) {
    open_clip(4);
    const BoxRect box{20, 32, 36, 14};  // below the count in the top-left corner
    add_box(2, 5, box);
    ws.panel.set_selection(kBoxDrawingCombo, kDrawBoxes);
    // A width of 3 covers the box edge and one pixel on either side, which is what the loop over
    // dx from -1 to 1 looks at.
    write_config(kLossless + std::string("box_line_width: 3"));

    const std::vector<cv::Mat> written = testing::decode_all(export_to("out.avi"));

    ASSERT_EQ(written.size(), 4u);
    const cv::Scalar colour = ws.colors.color_for(5);
    const cv::Vec3b expected(colour[0], colour[1], colour[2]);
    // The left edge carries the ID colour on both sides of its line; the inside stays.
    for (int dx = -1; dx <= 1; ++dx)
        EXPECT_EQ(written[2].at<cv::Vec3b>(box.y + box.h / 2, box.x + dx), expected) << dx;
    // Three pixels in from each side clears the drawn line; the box of 36 x 14 leaves 30 x 8 to
    // compare.
    const cv::Rect inside(box.x + 3, box.y + 3, box.w - 6, box.h - 6);
    EXPECT_TRUE(testing::same_pixels(written[2](inside), frames[2](inside)));
    for (int frame : {0, 1, 3})
        EXPECT_TRUE(testing::same_pixels(written[frame], frames[frame])) << frame;
}

TEST_F(VideoExportTest, ProposesTheMediaNameInTheGroundTruthFolder) {
    open_clip(3);
    write_config(kLossless + std::string("gt_path_root: \"/data/gt\""));
    run(kSaveAsVideo);
    // Once a ground truth folder is set it takes precedence over the configured root, which still
    // stands in the configuration.
    ws.gt_files.gt_folder = "/work/loaded/";
    run(kSaveAsVideo);

    ASSERT_EQ(platform.file_requests.size(), 3u);  // the open picker, then the two exports
    for (int i : {1, 2}) {
        EXPECT_EQ(platform.file_requests[i].initial_name, "clip_gt.avi");
        EXPECT_EQ(platform.file_requests[i].filter, "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*|");
    }
    EXPECT_EQ(platform.file_requests[1].initial_folder, "/data/gt/");
    EXPECT_EQ(platform.file_requests[2].initial_folder, "/work/loaded/");
    // Both pickers were cancelled: nothing was written.
    EXPECT_FALSE(std::filesystem::exists(dir.file("clip_gt.avi")));
    expect_export_finished();
}

TEST_F(VideoExportTest, AnImageFolderIsNamedAfterTheFolderAndResizedToFrameZero) {
    make_image("shots/a.png", {40, 30}, 20);
    // The only image of another size. It must come out at the 40 x 30 of the first, and as it has
    // a single colour, scaling leaves its pixel values alone.
    make_image("shots/b.png", {64, 48}, 200);
    make_image("shots/c.png", {40, 30}, 120);
    open_folder_at(dir.file("shots"));
    ASSERT_TRUE(ws.media.open);
    write_config(kLossless + std::string("export_video_fps: 7.5"));

    const std::string path = export_to("shots_out.avi");

    EXPECT_EQ(platform.file_requests.back().initial_name, "shots_gt.avi");
    const std::vector<cv::Mat> written = testing::decode_all(path);
    ASSERT_EQ(written.size(), 3u);
    const int shades[] = {20, 200, 120};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(written[i].size(), cv::Size(40, 30));
        // Repeats the colour that make_image derives from a shade: 200 gives (200, 55, 100).
        const cv::Scalar colour(shades[i], 255 - shades[i], shades[i] / 2);
        EXPECT_TRUE(testing::same_pixels(written[i], cv::Mat(cv::Size(40, 30), CV_8UC3, colour)));
    }
    EXPECT_DOUBLE_EQ(cv::VideoCapture(path).get(cv::CAP_PROP_FPS), 7.5);
}

TEST_F(VideoExportTest, TheRateIsTheVideosOwnAndTheConfiguredOneOnlyForImages) {
    open_clip(3);
    write_config(kLossless + std::string("export_video_fps: 3"));
    // The generated clip carries 25 frames per second, so the configured 3 must have no effect on
    // it.
    EXPECT_DOUBLE_EQ(cv::VideoCapture(export_to("video.avi")).get(cv::CAP_PROP_FPS), 25.0);

    make_image("one/only.png", {32, 24}, 50);
    open_video_at(dir.file("one/only.png"));
    ASSERT_EQ(ws.media.kind, MediaKind::SingleImage);
    // A configured rate of 0 is unusable, so the single image is written at the fallback of 10.
    write_config(kLossless + std::string("export_video_fps: 0"));
    const std::string path = export_to("image.avi");
    EXPECT_EQ(platform.file_requests.back().initial_name, "only_gt.avi");
    EXPECT_DOUBLE_EQ(cv::VideoCapture(path).get(cv::CAP_PROP_FPS), 10.0);
    EXPECT_EQ(testing::decode_all(path).size(), 1u);
}

TEST(ExportFrameRateTest, RatesThatAreNotAboveZeroBecomeTen) {
    // Every ordering comparison with NaN is false, so a test for "zero or less" would let it
    // through; the rate has to be tested for being above zero.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The kind decides which rate is looked at, and the other is no substitute: an image folder
    // with a capture rate of 30 and a configured 0 gets 10, not 30.
    const struct {
        MediaKind kind;
        double capture;
        double configured;
        double expected;
    } cases[] = {
        {MediaKind::Video, 29.97, 5, 29.97},
        {MediaKind::Video, 0, 5, 10},
        {MediaKind::Video, -1, 5, 10},
        {MediaKind::Video, nan, 5, 10},
        {MediaKind::ImageFolder, 30, 12.5, 12.5},
        {MediaKind::ImageFolder, 30, 0, 10},
        {MediaKind::SingleImage, 30, -2, 10},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(export_frame_rate(c.kind, c.capture, c.configured), c.expected)
            << static_cast<int>(c.kind) << " " << c.capture << " " << c.configured;
    }
}

TEST_F(VideoExportTest, TheCodecIsReadAgainFromTheConfigurationAtEachExport) {
    open_clip(3);
    write_config("export_video_codec: \"MJPG\"");
    // OpenCV returns the codec code as a double, so it is converted back to int before the
    // comparison.
    const auto fourcc_of = [](const std::string& path) {
        return static_cast<int>(cv::VideoCapture(path).get(cv::CAP_PROP_FOURCC));
    };
    EXPECT_EQ(fourcc_of(export_to("first.avi")), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'));
    // The media stays open between the two exports; only the file on disk changes, so a codec
    // remembered from the first export would show up here.
    write_config("export_video_codec: \"XVID\"");
    EXPECT_EQ(fourcc_of(export_to("second.avi")), cv::VideoWriter::fourcc('X', 'V', 'I', 'D'));
    EXPECT_EQ(testing::decode_all(dir.file("second.avi")).size(), 3u);
}

TEST_F(VideoExportTest, AKeyIgnoredAtTheReReadIsNamedAndTheOthersApply) {
    open_clip(3);
    // One good key and one with a bad value: the export goes on with the good one, and the message
    // names the other.
    write_config("export_video_codec: \"MJPG\"\nbox_color: red");
    const std::string path = export_to("out.avi");
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{ws.config_file_name +
                                       ": box_color ignored: needs three whole numbers 0..255 "
                                       "such as [0, 255, 0]"});
    EXPECT_EQ(static_cast<int>(cv::VideoCapture(path).get(cv::CAP_PROP_FOURCC)),
              cv::VideoWriter::fourcc('M', 'J', 'P', 'G'));
    // The rejected key leaves the colour at its previous value instead of clearing it.
    EXPECT_EQ(ws.config.box_draw_color, cv::Scalar(0, 255, 0, 0));
    expect_export_finished();
}

TEST_F(VideoExportTest, AFileThatCannotBeCreatedIsReported) {
    open_clip(3);
    watch_modal_flag();
    const std::string path = export_to("missing/folder/out.avi");
    EXPECT_EQ(platform.messages, std::vector<std::string>{"Save failed: cannot create " + path});
    // Two modal windows come up in this export, the save picker and the error message, and the
    // flag has to be set during both.
    EXPECT_EQ(modal_seen, (std::vector<bool>{true, true}));
    // The target is opened before the progress indicator starts, so a file that cannot be created
    // never shows one.
    EXPECT_EQ(platform.progress_started, 0);
    expect_export_finished();
}

TEST_F(VideoExportTest, TheOpenedVideoIsNeverTheTarget) {
    open_clip(3);
    const std::string source = dir.file("media/clip.avi");
    // The bytes are kept for comparison because merely opening a writer on this path could empty
    // the file; a message alone would not prove that the refusal came first.
    const std::string before = testing::read_file(source);
    platform.save_file_answers.push_back(source);
    run(kSaveAsVideo);
    EXPECT_EQ(platform.last_message(), "Save failed: " + source + " is the opened media");
    EXPECT_EQ(testing::read_file(source), before);
    expect_export_finished();
}

TEST_F(VideoExportTest, AnUnreadableFrameEndsEitherExportWithTheFramesSoFar) {
    // Frames large enough that the reader keeps none of the later ones in its buffers.
    const std::string path = make_video("media/clip.avi", 8, "MJPG", {320, 240});
    open_video_at(path);
    // The count is taken while the file is whole, so the export goes on expecting 8 frames after
    // the cut.
    ASSERT_EQ(ws.media.frame_count, 8);
    testing::cut_avi_in_frame(path, 5, 0);  // the file loses its end while it is open
    ws.panel.set_selection(kBoxDrawingCombo, kNoBoxes);

    const std::vector<cv::Mat> written = testing::decode_all(export_to("out.avi"));
    // The cut falls in frame 5, so frames 0 to 4 are the ones written.
    ASSERT_EQ(written.size(), 5u);
    EXPECT_TRUE(testing::same_pixels(written[4], frames[4]));
    expect_export_finished();

    std::filesystem::create_directories(dir.file("images"));
    platform.folder_answers.push_back(dir.file("images"));
    run(kSaveAsImages);
    EXPECT_EQ(testing::file_names(dir.file("images")).size(), 5u);
    // Running out of readable frames ends the export like a normal finish, without a message.
    EXPECT_TRUE(platform.messages.empty());
    expect_export_finished();
}

// OpenCV refuses to decode an image whose header claims more pixels than it allows; both
// exports skip it like any unreadable image.
TEST_F(VideoExportTest, AnImageClaimingTooManyPixelsIsSkippedByEitherExport) {
    make_image("shots/a.png", {40, 30}, 20);
    make_image("shots/b.png", {40, 30}, 200);
    make_image("shots/c.png", {40, 30}, 120);
    open_folder_at(dir.file("shots"));
    ASSERT_TRUE(ws.media.open);
    // The file is replaced only after the folder was opened, so the image list still names it and
    // the export itself comes upon it.
    testing::write_png_claiming(dir.file("shots/b.png"), {100000, 100000});

    const std::vector<cv::Mat> written = testing::decode_all(export_to("out.avi"));
    // Unlike a video, which ends at its first unreadable frame, a folder goes on with the next
    // image: c.png takes index 1, with the colour that shade 120 gives.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_TRUE(testing::same_pixels(written[1], cv::Mat(30, 40, CV_8UC3, {120, 135, 60})));
    expect_export_finished();

    std::filesystem::create_directories(dir.file("images"));
    platform.folder_answers.push_back(dir.file("images"));
    run(kSaveAsImages);
    EXPECT_EQ(testing::file_names(dir.file("images")),
              (std::vector<std::string>{"a.png", "c.png"}));
    EXPECT_TRUE(platform.messages.empty());
    expect_export_finished();
}

TEST_F(VideoExportTest, CancelStopsAtOnceAndLeavesAPlayableFile) {
    open_clip(10);
    // Progress is reported after a frame is written, so cancelling at the third update leaves
    // exactly three frames in the file.
    platform.cancel_progress_at_update = 3;
    const std::vector<cv::Mat> written = testing::decode_all(export_to("out.avi"));
    EXPECT_EQ(platform.progress_updates, (std::vector<long long>{1, 2, 3}));
    ASSERT_EQ(written.size(), 3u);
    EXPECT_TRUE(testing::same_pixels(written[2], frames[2]));
    expect_export_finished();
}

// The progress indicator serves the user's input while frames are written: whatever the user
// asks for meanwhile waits for no one and changes nothing, so the export reads the media and
// the ground truth it started with to the end.
TEST_F(VideoExportTest, CommandsDuringTheExportAreIgnored) {
    make_video("media/other.avi", 3);
    open_clip(6);
    add_box(4, 2, {10, 8, 20, 20});
    // Gives the crop command a range it could act on; without one it would change nothing anyway
    // and the test would prove little.
    ws.range_begin = 2;
    ws.panel.set_selection(kBoxDrawingCombo, kNoBoxes);
    const std::string path = dir.file("out.avi");
    platform.save_file_answers.push_back(path);
    // These answers are for the open commands sent during the export. Both must still be in their
    // queues at the end, which shows that neither picker came up.
    platform.open_file_answers.push_back(dir.file("media/other.avi"));
    platform.folder_answers.push_back(dir.file("media"));
    std::vector<AfterCommand> outcomes;
    platform.on_progress_update = [&] {
        // Acts only once, at the second update, when some frames are written and others are still
        // to come.
        if (platform.progress_updates.size() != 2) return;
        // Moves the slider away from frame 0, so that the slider command would have a new frame to
        // load if it ran.
        ws.panel.set_slider_position(kFrameSlider, 5);
        for (const int command : std::initializer_list<int>{
                 kOpenVideo, kOpenImageFolder, kMediaCrop, kSaveAsVideo, kSaveAsImages,
                 kFrameSlider, kGtSave, kExit, kCancelCommand}) {
            outcomes.push_back(run_panel_command(ws, command));
        }
    };

    run(kSaveAsVideo);

    // One outcome for each of the nine commands; even the exit command has to leave the panel
    // open.
    EXPECT_EQ(outcomes, std::vector<AfterCommand>(9, AfterCommand::KeepPanel));
    EXPECT_EQ(platform.open_file_answers.size(), 1u);
    EXPECT_EQ(platform.folder_answers.size(), 1u);
    EXPECT_EQ(ws.media.file_name, "clip.avi");
    EXPECT_EQ(ws.media.frame_count, 6);
    EXPECT_EQ(ws.media.crop_offset, 0);
    EXPECT_EQ(ws.media.current_frame, 0);
    EXPECT_EQ(ws.document.sequence()[4].count(), 1);
    // All six frames come from the clip that was open at the start, so neither the second clip nor
    // a crop got in between.
    const std::vector<cv::Mat> written = testing::decode_all(path);
    ASSERT_EQ(written.size(), 6u);
    EXPECT_TRUE(testing::same_pixels(written[5], frames[5]));
    expect_export_finished();
}

TEST_F(VideoExportTest, AfterExportingACroppedVideoTheViewGoesOnFromItsFrame) {
    open_clip(12);
    ws.range_begin = 3;
    run(kMediaCrop);
    ASSERT_EQ(ws.media.crop_offset, 3);
    // The worker pauses only while the test loads frame 4 and runs again before the export, as it
    // would in normal use.
    ws.worker.stop_worker();
    load_frame(ws, 4, true);
    ws.worker.start_worker();
    // A deep copy, because a cv::Mat assignment shares its pixels and a later load could overwrite
    // them.
    const cv::Mat shown = ws.media.current_image.clone();

    const std::vector<cv::Mat> written = testing::decode_all(export_to("out.avi"));

    // Cropping 12 frames from frame 3 leaves 9, so cropped frame 0 is video frame 3 and cropped
    // frame 8 is video frame 11.
    ASSERT_EQ(written.size(), 9u);
    EXPECT_TRUE(testing::same_pixels(written[0], frames[3]));
    EXPECT_TRUE(testing::same_pixels(written[8], frames[11]));
    expect_export_finished();
    EXPECT_EQ(ws.media.current_frame, 4);
    EXPECT_TRUE(testing::same_pixels(ws.media.current_image, shown));
    ws.worker.stop_worker();
    // Advancing reads on from the shown frame. It gives video frame 3 + 5 = 8 only if the reading
    // position left by the export does not carry over into the view.
    ASSERT_TRUE(advance_frame(ws));
    EXPECT_EQ(ws.media.current_frame, 5);
    EXPECT_TRUE(testing::same_pixels(ws.media.current_image, frames[3 + 5]));
}

TEST_F(VideoExportTest, WithoutMediaNothingHappens) {
    run(kSaveAsVideo);
    EXPECT_TRUE(platform.file_requests.empty());
    EXPECT_FALSE(ws.busy.busy_export);
}

}  // namespace
}  // namespace velmora
