#include <gtest/gtest.h>

#include <filesystem>

#include <opencv2/videoio.hpp>

#include "app/media_open.h"
#include "platform/control_id.h"
#include "support/annotation_setup.h"
#include "support/oversized_image.h"
#include "support/video_fixture.h"
#include "support/workspace_fixture.h"
#include "view/frame_navigation.h"

namespace velmora {
namespace {

// Buttons that opening media enables; GT Save (1011) follows the unsaved state instead.
constexpr int kMediaControls[] = {kGtLoad,   kGtSaveAs, kGtClear,   kSaveAsVideo, kSaveAsImages,
                                  kSetBegin, kSetEnd,   kMediaCrop, kFrameSlider};

// Last component of the temporary folder's path, the value that an open must derive for itself
// from the path of the picked file.
std::string folder_name_of(const testing::TempDir& dir) {
    return dir.path().filename().string();
}

// A six-frame video `name` whose headers claim `count` frames.
std::string video_claiming(const testing::TempDir& dir, const std::string& name, unsigned count) {
    const std::string path = dir.file(name);
    testing::write_video(path, "MJPG", testing::moving_scene(6, {64, 48}));
    testing::set_avi_frame_count(path, count);
    return path;
}

class MediaOpenTest : public testing::WorkspaceFixture {
  protected:
    void expect_no_media() {
        EXPECT_FALSE(ws.media.open);
        EXPECT_EQ(ws.media.kind, MediaKind::None);
        EXPECT_EQ(ws.media.frame_count, 0);
        EXPECT_EQ(ws.document.sequence().size(), 0);
        EXPECT_FALSE(ws.document.unsaved());
        EXPECT_EQ(ws.range_begin, -1);
        EXPECT_EQ(ws.panel.text(kRangeBegin), "-1");
        EXPECT_FALSE(ws.media.source.video_open());
        EXPECT_FALSE(platform.window.exists());
        EXPECT_FALSE(ws.worker.running());
        for (int id : kMediaControls)
            EXPECT_FALSE(ws.panel.enabled(id)) << id;
        EXPECT_FALSE(ws.panel.enabled(kGtSave));
        EXPECT_EQ(ws.panel.slider_position(kFrameSlider), 0);
        EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    }

    // Opened media with unsaved work on it that a following open drops once the user agrees.
    void open_and_edit_a_video() {
        open_video_at(make_video("previous.avi", 6));
        // A failing ASSERT leaves only this helper; the calling test still runs on and fails in
        // its own checks.
        ASSERT_TRUE(ws.media.open);
        // This box makes the document unsaved, which is the condition for the discard question on
        // the next open.
        testing::edit_frame(ws.document, 2, [](FrameGt& frame) {
            frame.append_new(-1, 0, -1, {1, 2, 20, 20}, "car");
        });
        // Each value set from here on differs from the one a reset gives: begin 1 against -1, zoom
        // 3 against 1, scroll 12 against 0. A reset that skips one of them therefore shows up.
        ws.panel.set_enabled(kGtSave, true);
        ws.range_begin = 1;
        ws.panel.set_text(kRangeBegin, "1");
        // Called for its side effect: it leaves the label "car" in the auto ID table, which has to
        // be empty after the next open.
        ws.document.next_auto_id("car");
        ws.view.zoom = 3;
        ws.view.scroll_x = 12;
        ws.interaction.box_drag_active = true;
        // Answers the discard question of the next open. A test in which no question may come up
        // has to clear the queue, as CancelledPickersChangeNothing does.
        platform.ok_cancel_answers.push_back(true);
    }
};

TEST_F(MediaOpenTest, AVideoOpensWithItsWindowTitleAndPanel) {
    ws.config.media_path_root = "/media/root/";
    ws.config.pg_step_size = 25;
    const std::string path = make_video("clip.avi", 8);
    open_video_at(path);

    ASSERT_EQ(platform.file_requests.size(), 1u);
    EXPECT_EQ(platform.file_requests[0].initial_folder, "/media/root/");
    EXPECT_EQ(platform.file_requests[0].filter,
              "Video/Image Files|*.avi;*.mpg;*.mp2;*.mpeg;*.mpe;*.mpv;*.mkv;*.mp4;*.m4p;*.m4v;"
              "*.wmv;*.mov;*.qt;*.flv;*.swf;*.ogg;*.bmp;*.dib;*.jpeg;*.jpg;*.png;*.tiff;*.tif;"
              "*.pbm;*.pgm;*.ppm;*.pxm;*.pnm;*.hdr;*.pic;*.sr;*.ras|All Files (*.*)|*.*|");

    const MediaSession& media = ws.media;
    EXPECT_TRUE(media.open);
    EXPECT_EQ(media.kind, MediaKind::Video);
    EXPECT_EQ(media.media_folder, dir.path().string() + "/");
    EXPECT_EQ(media.folder_name, folder_name_of(dir));
    EXPECT_EQ(media.file_name, "clip.avi");
    EXPECT_EQ(media.base_name, "clip");
    EXPECT_EQ(media.extension, "avi");
    EXPECT_EQ(media.window_name, "clip.avi");
    EXPECT_EQ(media.frame_count, 8);
    EXPECT_EQ(media.current_frame, 0);
    ASSERT_EQ(ws.document.sequence().size(), 8);
    for (const FrameGt& frame : ws.document.sequence().frames) {
        EXPECT_EQ(frame.width, 64);
        EXPECT_EQ(frame.height, 48);
        EXPECT_EQ(frame.depth, 3);
    }

    EXPECT_TRUE(platform.window.exists());
    EXPECT_EQ(platform.window.name(), "clip.avi");
    EXPECT_EQ(platform.window.size(), cv::Size(64, 48));
    EXPECT_EQ(platform.window.title(), "clip.avi (00000000)");
    EXPECT_EQ(platform.window.position(), cv::Point(400, 100));
    EXPECT_TRUE(testing::same_pixels(platform.window.last_shown(), frames[0]));

    EXPECT_EQ(ws.panel.text(kFrameNumber), "0");
    for (int id : kMediaControls)
        EXPECT_TRUE(ws.panel.enabled(id)) << id;
    EXPECT_FALSE(ws.panel.enabled(kGtSave));
    const ControlState slider = ws.panel.get(kFrameSlider);
    EXPECT_EQ(slider.slider_min, 0);
    EXPECT_EQ(slider.slider_max, 7);
    EXPECT_EQ(slider.slider_page, 25);
    EXPECT_EQ(slider.slider_position, 0);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    EXPECT_TRUE(ws.worker.running());
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MediaOpenTest, ASingleImageOpensAsOneFrameNamedAfterItsFolder) {
    make_image("photo.PNG", {40, 30}, 100);
    open_video_at(dir.file("photo.PNG"));

    const MediaSession& media = ws.media;
    EXPECT_TRUE(media.open);
    EXPECT_EQ(media.kind, MediaKind::SingleImage);
    EXPECT_EQ(media.window_name, folder_name_of(dir));
    EXPECT_EQ(media.image_names, std::vector<std::string>{"photo.PNG"});
    EXPECT_EQ(media.frame_count, 1);
    ASSERT_EQ(ws.document.sequence().size(), 1);
    EXPECT_EQ(ws.document.sequence()[0].width, 40);
    EXPECT_EQ(ws.document.sequence()[0].depth, 3);
    EXPECT_EQ(platform.window.title(), folder_name_of(dir) + "/photo.PNG");
    EXPECT_EQ(ws.panel.get(kFrameSlider).slider_max, 0);
}

TEST_F(MediaOpenTest, AFolderOpensItsImagesInNaturalOrder) {
    const char* images[] = {"10.png", "9.png", "a.png", "B.png"};
    int shade = 10;
    for (const char* name : images)
        make_image(std::string("shots/") + name, {32, 24}, shade += 40);
    dir.write("shots/notes.txt", "not an image");
    dir.write("shots/x.sr", "too short a name");
    std::filesystem::create_directory(dir.path() / "shots" / "dir.png");
    testing::load_annotation(ws.document,
                             [](GtSequence& sequence, AutoIdTable&) { sequence.resize(99); });

    open_folder_at(dir.file("shots"));

    const MediaSession& media = ws.media;
    EXPECT_TRUE(media.open);
    EXPECT_EQ(media.kind, MediaKind::ImageFolder);
    EXPECT_EQ(media.image_names, (std::vector<std::string>{"9.png", "10.png", "a.png", "B.png"}));
    EXPECT_EQ(media.frame_count, 4);
    EXPECT_EQ(media.media_folder, dir.file("shots") + "/");
    EXPECT_EQ(media.folder_name, "shots");
    EXPECT_EQ(media.file_name, "");
    EXPECT_EQ(media.window_name, "shots");
    EXPECT_EQ(ws.document.sequence().size(), 4);
    EXPECT_EQ(ws.document.sequence()[0].width, 32);
    EXPECT_EQ(platform.window.title(), "shots/9.png");
    EXPECT_EQ(platform.wait_cursor_depth, 0);
    EXPECT_TRUE(testing::same_pixels(platform.window.last_shown(), media.current_image));
    EXPECT_EQ(media.current_image.at<cv::Vec3b>(0, 0)[0], 90);  // 9.png, the second written
}

// One way for an open to fail. `make` is a plain function pointer, so the lambdas in the table
// cannot capture anything and get the test's folder as their argument.
struct FailureCase {
    const char* name;
    // True sends the path through the folder picker, false through the video and image file
    // picker.
    bool folder;
    // Makes the media in `fixture_dir` and returns the path the picker answers.
    std::string (*make)(const testing::TempDir& fixture_dir);
    const char* message;
};

class MediaOpenFailureTest : public MediaOpenTest,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MediaOpenFailureTest, ReportsAndLeavesNoMediaOpen) {
    const FailureCase& c = GetParam();
    // Starts from open media with unsaved work, so the checks below prove that the old state was
    // cleared and not merely that nothing new was opened. The agreeing answer queued there lets
    // the open get as far as the bad file.
    open_and_edit_a_video();
    const std::string path = c.make(dir);
    if (c.folder) {
        open_folder_at(path);
    } else {
        open_video_at(path);
    }
    // Comparing the whole list also rules out a second message, and any message from opening the
    // previous video.
    EXPECT_EQ(platform.messages, std::vector<std::string>{c.message});
    expect_no_media();
    EXPECT_EQ(ws.view.zoom, 1);
    EXPECT_FALSE(ws.interaction.box_drag_active);
    EXPECT_TRUE(ws.document.auto_ids().labels().empty());
}

// The last argument names each test after its case. GoogleTest requires these names to be unique
// and to hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Media, MediaOpenFailureTest,
    ::testing::Values(
        FailureCase{"UnreadableImage", false,
                    [](const testing::TempDir& d) { return d.write("broken.png", "not a png"); },
                    "Failed: can't open broken.png"},
        FailureCase{"UnopenableVideo", false,
                    [](const testing::TempDir& d) { return d.write("noise.avi", "no video"); },
                    "Failed: can't open noise.avi"},
        FailureCase{"VideoWithoutAReadableFrame", false,
                    [](const testing::TempDir& d) {
                        // This file keeps a container that can be opened, but no frame in it can
                        // be read. That is why it gets a different message from noise.avi, which
                        // already fails to open.
                        const std::string path = d.file("blank.avi");
                        testing::write_video(path, "MJPG", testing::moving_scene(4, {32, 24}));
                        testing::blank_avi_frames(path);
                        return path;
                    },
                    "Error: Invalid video file (blank.avi)!"},
        FailureCase{"ImageClaimingMorePixelsThanTheDecoderAllows", false,
                    [](const testing::TempDir& d) {
                        // 100000 x 100000 is ten billion pixels, far over OpenCV's default limit
                        // of 2^30, about 1.07 billion. The header alone triggers the refusal, so
                        // the file itself can stay small.
                        return testing::write_png_claiming(d.file("huge.png"), {100000, 100000});
                    },
                    "Failed: can't open huge.png"},
        FailureCase{"FolderWithoutImages", true,
                    [](const testing::TempDir& d) {
                        d.write("empty/readme.txt", "text");
                        return d.file("empty");
                    },
                    "Empty image folder!"},
        FailureCase{"FolderWhoseFirstImageIsBroken", true,
                    [](const testing::TempDir& d) {
                        // Both images are broken, yet the one message names 1.png, the first in
                        // natural order.
                        d.write("bad/1.png", "broken");
                        d.write("bad/2.png", "broken too");
                        return d.file("bad");
                    },
                    "Error: invalid image file (1.png)"},
        FailureCase{"FolderWhoseFirstImageClaimsTooManyPixels", true,
                    [](const testing::TempDir& d) {
                        testing::write_png_claiming(d.file("big/1.png"), {100000, 100000});
                        d.write("big/2.png", "broken");
                        return d.file("big");
                    },
                    "Error: invalid image file (1.png)"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

struct Cut {
    const char* what;
    int frame;         // the file ends inside this frame's data
    std::size_t kept;  // after this many of its bytes
    const char* message;
};

// A file that ends early still reports all its frames, and the decoder makes a picture of a
// first frame it holds only part of: opening must not pass that picture off as the video.
TEST_F(MediaOpenTest, AVideoCutShortIsNotOpened) {
    // Frame 0 with 300 bytes kept leaves only the start of the first picture. Frame 1 with 0 bytes
    // kept leaves the first picture whole and no data of the second. Both count as files that
    // cannot be opened.
    for (const Cut& c : {Cut{"inside its first frame", 0, 300, "Failed: can't open cut.avi"},
                         Cut{"right after its first frame", 1, 0, "Failed: can't open cut.avi"}}) {
        SCOPED_TRACE(c.what);
        // The passes share one platform, so without this the second would still hold the message
        // of the first.
        platform.messages.clear();
        const std::string path = dir.file("cut.avi");
        testing::write_video(path, "MJPG", testing::moving_scene(6, {64, 48}));
        testing::cut_avi_in_frame(path, c.frame, c.kept);
        // A bare capture proves the precondition: OpenCV by itself reads a picture and reports six
        // frames, so the refusal below comes from the checks made during opening.
        cv::VideoCapture bare(path);
        cv::Mat first;
        ASSERT_TRUE(bare.read(first)) << "the cut file no longer shows the fault";
        ASSERT_EQ(bare.get(cv::CAP_PROP_FRAME_COUNT), 6.0);

        open_video_at(path);
        EXPECT_EQ(platform.messages, std::vector<std::string>{c.message});
        expect_no_media();
    }
}

// Containers estimate their frame count and damaged ones claim anything: a video opens with the
// frames it really has, and nothing is sized by a count the file does not hold.
TEST_F(MediaOpenTest, AVideoClaimingMoreFramesThanItHoldsOpensWithThoseItHas) {
    struct Case {
        const char* what;
        unsigned claimed;
        int frames;
    };
    // Even the largest claim is below 2147483647, so it fits a 32-bit int and looks like an
    // ordinary positive count. The last case is the control: an honest header must lose no frames.
    for (const Case& c : {Case{"two billion", 2'000'000'000, 6}, Case{"five million", 5'000'000, 6},
                          Case{"a few more", 9, 6}, Case{"the truth", 6, 6}}) {
        SCOPED_TRACE(c.what);
        platform.messages.clear();
        const std::string path = video_claiming(dir, "claims.avi", c.claimed);
        ASSERT_EQ(cv::VideoCapture(path).get(cv::CAP_PROP_FRAME_COUNT), c.claimed);
        open_video_at(path);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(platform.messages.empty()) << platform.messages.front();
        ASSERT_TRUE(ws.media.open);
        EXPECT_EQ(ws.media.frame_count, c.frames);
        EXPECT_EQ(ws.document.sequence().size(), c.frames);
        EXPECT_EQ(ws.panel.get(kFrameSlider).slider_max, c.frames - 1);
        // With the worker stopped, the frame change checked below comes from this direct call.
        // Loading the last index, 5 of 6 frames, shows that the corrected count ends on a frame
        // that can be read.
        ws.worker.stop_worker();
        load_frame(ws, c.frames - 1, true);
        EXPECT_EQ(ws.media.current_frame, c.frames - 1);
    }
}

// A video cut inside a later frame opens with the frames up to the cut.
TEST_F(MediaOpenTest, AVideoCutInALaterFrameOpensWithTheFramesBeforeTheCut) {
    const std::string path = dir.file("cut.avi");
    testing::write_video(path, "MJPG", testing::moving_scene(6, {64, 48}));
    // Frame indexes start at zero: frames 0, 1 and 2 stay whole and frame 3 keeps 300 bytes, which
    // makes the four frames expected below.
    testing::cut_avi_in_frame(path, 3, 300);
    ASSERT_EQ(cv::VideoCapture(path).get(cv::CAP_PROP_FRAME_COUNT), 6.0);
    open_video_at(path);
    EXPECT_TRUE(platform.messages.empty()) << platform.messages.front();
    ASSERT_TRUE(ws.media.open);
    EXPECT_EQ(ws.media.frame_count, 4);  // the decoder still makes a picture of the cut frame
}

// The length check reads the last reported frame; the shortest videos have nothing to seek.
TEST_F(MediaOpenTest, VideosOfOneTwoOrThreeFramesOpenWithAllOfThem) {
    for (int count : {1, 2, 3}) {
        SCOPED_TRACE(count);
        open_video_at(make_video("clip" + std::to_string(count) + ".avi", count));
        EXPECT_TRUE(platform.messages.empty()) << platform.messages.front();
        EXPECT_TRUE(ws.media.open);
        EXPECT_EQ(ws.media.frame_count, count);
        EXPECT_EQ(ws.document.sequence().size(), count);
        // The single-frame video is the edge case: its slider runs from 0 to 0.
        EXPECT_EQ(ws.panel.get(kFrameSlider).slider_max, count - 1);
    }
}

TEST_F(MediaOpenTest, CancelledPickersChangeNothing) {
    open_and_edit_a_video();
    platform.ok_cancel_answers.clear();
    ws.panel.set_focus(kGtLoad);
    open_video(ws);  // no answer: Cancel
    open_image_folder(ws);
    EXPECT_EQ(platform.file_requests.size(), 3u);
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_TRUE(ws.media.open);
    EXPECT_EQ(ws.media.file_name, "previous.avi");
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_EQ(ws.document.sequence()[2].count(), 1);
    EXPECT_TRUE(ws.worker.running());
    EXPECT_TRUE(platform.window.exists());
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    EXPECT_FALSE(ws.busy.modal_open);
}

TEST_F(MediaOpenTest, ReopeningDropsEverythingOfThePreviousMedia) {
    open_and_edit_a_video();
    make_image("next/1.png", {32, 24}, 50);
    make_image("next/2.png", {32, 24}, 60);
    open_folder_at(dir.file("next"));

    EXPECT_EQ(platform.questions,
              std::vector<std::string>{"There is unsaved changes. Discard them?"});
    EXPECT_TRUE(ws.media.open);
    EXPECT_EQ(ws.document.sequence().size(), 2);
    EXPECT_FALSE(ws.document.sequence().any_box());
    EXPECT_FALSE(ws.document.unsaved());
    EXPECT_FALSE(ws.panel.enabled(kGtSave));
    EXPECT_EQ(ws.range_begin, -1);
    EXPECT_EQ(ws.panel.text(kRangeBegin), "-1");
    EXPECT_TRUE(ws.document.auto_ids().labels().empty());
    EXPECT_EQ(ws.view.zoom, 1);
    EXPECT_EQ(ws.view.scroll_x, 0);
    EXPECT_FALSE(ws.interaction.box_drag_active);
    EXPECT_FALSE(ws.media.source.video_open());
    EXPECT_EQ(platform.window.created_count(), 2);
    EXPECT_EQ(platform.window.title(), "next/1.png");
}

// A capture that cannot tell its frame count: the headers say 0, or a raw stream answers
// with a meaningless number.
TEST_F(MediaOpenTest, AVideoWithoutAFrameCountOpensWithNoFrames) {
    const std::string zero = make_video("zero.avi", 5);
    testing::set_avi_frame_count(zero, 0);
    const std::string raw = make_video("raw.mjpeg", 5);
    ASSERT_FALSE(raw.empty());
    for (const std::string& path : {zero, raw}) {
        SCOPED_TRACE(path);
        open_video_at(path);
        ws.worker.stop_worker();
        EXPECT_TRUE(ws.media.open);
        EXPECT_EQ(ws.media.frame_count, 0);
        EXPECT_EQ(ws.document.sequence().size(), 0);
        const ControlState slider = ws.panel.get(kFrameSlider);
        EXPECT_EQ(slider.slider_min, 0);
        // The usual count minus one gives 0 - 1 = -1, a maximum below the minimum, so the slider
        // has no valid position.
        EXPECT_EQ(slider.slider_max, -1);
        // Taken after the open, so the checks below count only what the load_frame calls show.
        // With no frames even index 0 is out of range and must leave picture, index and title
        // alone.
        const int shown = platform.window.shown_count();
        for (int frame : {0, 1, 3})
            load_frame(ws, frame, false);
        EXPECT_EQ(platform.window.shown_count(), shown);
        EXPECT_EQ(ws.media.current_frame, 0);
        EXPECT_EQ(platform.window.title(), ws.media.file_name + " (00000000)");
    }
}

}  // namespace
}  // namespace velmora
