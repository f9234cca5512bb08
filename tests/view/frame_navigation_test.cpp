#include <gtest/gtest.h>

#include <filesystem>

#include "platform/control_id.h"
#include "platform/key_codes.h"
#include "support/annotation_setup.h"
#include "support/oversized_image.h"
#include "support/video_fixture.h"
#include "support/workspace_fixture.h"
#include "view/frame_navigation.h"

namespace velmora {
namespace {

// Media opened with the view worker stopped, so that the test drives the frame loading.
class FrameNavigationTest : public testing::WorkspaceFixture {
  protected:
    void open_video_stopped(const std::string& path) {
        open_video_at(path);
        ASSERT_TRUE(ws.media.open);
        ws.worker.stop_worker();
    }

    void open_folder_stopped(const std::string& folder) {
        open_folder_at(folder);
        ASSERT_TRUE(ws.media.open);
        ws.worker.stop_worker();
    }

    void expect_current(int frame) {
        EXPECT_EQ(ws.media.current_frame, frame);
        EXPECT_TRUE(testing::same_pixels(ws.media.current_image, frames[frame]));
        EXPECT_TRUE(testing::same_pixels(platform.window.last_shown(), frames[frame]));
        EXPECT_EQ(ws.panel.text(kFrameNumber), std::to_string(frame));
    }
};

struct Codec {
    const char* fourcc;
    const char* file;
};

class FrameExactnessTest : public FrameNavigationTest,
                           public ::testing::WithParamInterface<Codec> {};

// Inter-frame codecs decode a frame from the previous key frame on; a jump must still give
// exactly the picture that stepping through the video gives.
TEST_P(FrameExactnessTest, JumpsAndStepsShowTheFramesASequentialReadGives) {
    const std::string path = make_video(GetParam().file, 40, GetParam().fourcc, {96, 64});
    if (path.empty()) GTEST_SKIP() << "this OpenCV build cannot write " << GetParam().fourcc;
    ASSERT_EQ(frames.size(), 40u);
    open_video_stopped(path);
    for (int frame : {1, 2, 3, 30, 29, 5, 6, 39, 13, 12, 11, 0, 24, 25, 26}) {
        SCOPED_TRACE(frame);
        load_frame(ws, frame, true);
        expect_current(frame);
    }

    // After media crop removed leading frames, frame i is video frame i + offset.
    ws.media.crop_offset = 5;
    ws.media.frame_count = 35;
    for (int frame : {0, 1, 20, 3, 4}) {
        SCOPED_TRACE(frame);
        load_frame(ws, frame, false);
        EXPECT_EQ(ws.media.current_frame, frame);
        EXPECT_TRUE(testing::same_pixels(ws.media.current_image, frames[frame + 5]));
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, FrameExactnessTest,
                         ::testing::Values(Codec{"mp4v", "long_gop.avi"},
                                           Codec{"avc1", "long_gop.mp4"},
                                           Codec{"MJPG", "intra.avi"}),
                         [](const auto& info) { return std::string(info.param.fourcc); });

// Frame buffers are recycled for later reads, but never while someone still looks at them.
TEST_F(FrameNavigationTest, AFrameStillHeldElsewhereIsNeverOverwritten) {
    open_video_stopped(make_video("clip.avi", 6));
    load_frame(ws, 1, true);
    const cv::Mat held = ws.media.current_image;
    for (int frame : {2, 3, 4, 5})
        load_frame(ws, frame, true);
    EXPECT_TRUE(testing::same_pixels(held, frames[1]));
    expect_current(5);
}

TEST_F(FrameNavigationTest, LoadFrameRefusesWhatItCannotShow) {
    open_video_stopped(make_video("clip.avi", 6));
    load_frame(ws, 2, true);
    const int shown = platform.window.shown_count();
    struct Refusal {
        const char* what;
        int frame;
        bool skip_if_current;
    };
    for (const Refusal& r :
         {Refusal{"before the first", -1, false}, Refusal{"past the last", 6, false},
          Refusal{"the current one", 2, true}}) {
        load_frame(ws, r.frame, r.skip_if_current);
        EXPECT_EQ(ws.media.current_frame, 2) << r.what;
        EXPECT_EQ(platform.window.shown_count(), shown) << r.what;
    }
    load_frame(ws, 2, false);  // the current frame again when asked to
    EXPECT_EQ(platform.window.shown_count(), shown + 1);

    platform.window.user_closes();
    load_frame(ws, 4, true);
    EXPECT_EQ(ws.media.current_frame, 2);
    EXPECT_FALSE(ws.media.window_found);
    EXPECT_FALSE(advance_frame(ws));
}

TEST_F(FrameNavigationTest, AdvanceFrameStepsWithoutDrawingUntilTheLastFrame) {
    open_video_stopped(make_video("clip.avi", 4));
    testing::edit_frame(ws.document, 1, [](FrameGt& frame) {
        frame.append_new(-1, 0, -1, {1, 1, 10, 10}, "car");
    });
    const int shown = platform.window.shown_count();
    const char* titles[] = {"clip.avi (00000001*)", "clip.avi (00000002)", "clip.avi (00000003)"};
    for (int frame = 1; frame < 4; ++frame) {
        ASSERT_TRUE(advance_frame(ws));
        EXPECT_EQ(ws.media.current_frame, frame);
        EXPECT_TRUE(testing::same_pixels(ws.media.current_image, frames[frame]));
        EXPECT_EQ(ws.panel.text(kFrameNumber), std::to_string(frame));
        EXPECT_EQ(platform.window.title(), titles[frame - 1]);
    }
    EXPECT_FALSE(advance_frame(ws));
    EXPECT_EQ(ws.media.current_frame, 3);
    EXPECT_EQ(platform.window.shown_count(), shown);
    EXPECT_FALSE(ws.document.sequence()[1].box(0).is_new);
}

TEST_F(FrameNavigationTest, ALaterVideoFrameThatCannotBeReadLeavesThePreviousOne) {
    // Frames large enough that the reader keeps none of the later ones in its buffers.
    const std::string path = make_video("clip.avi", 12, "MJPG", {320, 240});
    open_video_stopped(path);
    ASSERT_EQ(ws.media.frame_count, 12);
    testing::cut_avi_in_frame(path, 6, 0);  // the file loses its end while it is open
    load_frame(ws, 4, true);
    load_frame(ws, 9, true);
    expect_current(4);
    EXPECT_TRUE(platform.messages.empty());
    load_frame(ws, 5, true);  // the capture recovers from the failed read
    expect_current(5);
}

struct UnreadableImage {
    const char* what;
    void (*spoil)(const std::string& path);
};

class LaterImageTest : public FrameNavigationTest,
                       public ::testing::WithParamInterface<UnreadableImage> {};

TEST_P(LaterImageTest, IsReportedAndLeavesThePreviousFrameAndTheWork) {
    make_image("shots/1.png", {32, 24}, 10);
    make_image("shots/2.png", {32, 24}, 20);
    open_folder_stopped(dir.file("shots"));
    testing::edit_frame(ws.document, 0, [](FrameGt& frame) {
        frame.append_new(-1, 0, -1, {1, 2, 20, 20}, "car");
    });
    const cv::Mat first = ws.media.current_image;
    GetParam().spoil(dir.file("shots/2.png"));
    ws.panel.set_focus(kGtLoad);
    load_frame(ws, 1, true);
    EXPECT_EQ(platform.messages, std::vector<std::string>{"fail to open 2.png"});
    EXPECT_EQ(ws.media.current_frame, 0);
    EXPECT_TRUE(testing::same_pixels(ws.media.current_image, first));
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    EXPECT_FALSE(ws.busy.modal_open);
    EXPECT_FALSE(advance_frame(ws));
    EXPECT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(ws.media.current_frame, 0);
    EXPECT_EQ(ws.document.sequence()[0].count(), 1);
    EXPECT_TRUE(ws.document.unsaved());
}

INSTANTIATE_TEST_SUITE_P(
    Images, LaterImageTest,
    ::testing::Values(
        UnreadableImage{"Removed", [](const std::string& path) { std::filesystem::remove(path); }},
        UnreadableImage{"ClaimingMorePixelsThanTheDecoderAllows",
                        [](const std::string& path) {
                            testing::write_png_claiming(path, {100000, 100000});
                        }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FrameNavigationTest, ImagesOfAnotherSizeResetTheScrollPosition) {
    make_image("mixed/1.png", {32, 24}, 10);
    make_image("mixed/2.png", {32, 24}, 20);
    make_image("mixed/3.png", {50, 20}, 30);
    open_folder_stopped(dir.file("mixed"));
    ws.view.scroll_x = 7;
    ws.view.scroll_y = 5;
    load_frame(ws, 1, true);
    EXPECT_EQ(ws.view.scroll_x, 7);
    load_frame(ws, 2, true);
    EXPECT_EQ(ws.view.scroll_x, 0);
    EXPECT_EQ(ws.view.scroll_y, 0);
    EXPECT_EQ(ws.media.image_width, 50);
    EXPECT_EQ(ws.media.image_height, 20);
    EXPECT_EQ(ws.document.sequence()[2].width, 50);
    EXPECT_EQ(ws.document.sequence()[2].height, 20);
    EXPECT_EQ(ws.document.sequence()[2].depth, 3);
    EXPECT_EQ(platform.window.title(), "mixed/3.png");
}

TEST_F(FrameNavigationTest, TitlesMarkDirtyFramesAndGtSaveFollowsUnsaved) {
    open_video_stopped(make_video("clip.avi", 5));
    testing::load_annotation(ws.document,
                             [](GtSequence& sequence, AutoIdTable&) { sequence[3].mark_dirty(); });
    EXPECT_EQ(frame_title(ws.media, ws.document.sequence(), 3), "clip.avi (00000003*)");
    EXPECT_EQ(frame_title(ws.media, ws.document.sequence(), 2), "clip.avi (00000002)");
    load_frame(ws, 3, true);
    EXPECT_EQ(platform.window.title(), "clip.avi (00000003*)");

    testing::load_annotation(ws.document,
                             [](GtSequence& sequence, AutoIdTable&) { sequence[3].mark_clean(); });
    testing::set_unsaved(ws.document, true);
    refresh_title(ws);
    EXPECT_TRUE(ws.panel.enabled(kGtSave));
    EXPECT_EQ(platform.window.title(), "clip.avi (00000003)");
    testing::set_unsaved(ws.document, false);
    refresh_title(ws);
    EXPECT_FALSE(ws.panel.enabled(kGtSave));

    make_image("shots/a.png", {32, 24}, 10);
    open_folder_stopped(dir.file("shots"));
    testing::load_annotation(ws.document,
                             [](GtSequence& sequence, AutoIdTable&) { sequence[0].mark_dirty(); });
    refresh_title(ws);
    EXPECT_EQ(platform.window.title(), "shots/a.png*");
    EXPECT_TRUE(ws.panel.enabled(kGtSave));
}

TEST_F(FrameNavigationTest, TheSliderPostsItsPositionAndReopensAClosedWindow) {
    open_video_stopped(make_video("clip.avi", 6));
    slider_moved(ws, 0);  // the current frame: nothing to do
    EXPECT_FALSE(ws.worker.display_pending());

    platform.window.user_closes();
    ws.view.zoom = 3;
    ws.view.scroll_x = 9;
    ws.interaction.box_drag_active = true;
    ws.interaction.scroll_drag_active = true;
    ws.panel.set_focus(kGtLoad);
    slider_moved(ws, 4);
    EXPECT_TRUE(platform.window.exists());
    EXPECT_EQ(platform.window.created_count(), 2);
    EXPECT_EQ(platform.window.size(), cv::Size(64, 48));
    EXPECT_EQ(ws.view.zoom, 1);
    EXPECT_EQ(ws.view.scroll_x, 0);
    EXPECT_FALSE(ws.interaction.box_drag_active);
    EXPECT_FALSE(ws.interaction.scroll_drag_active);
    EXPECT_TRUE(ws.media.window_found);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);

    serve_all();
    expect_current(4);
    EXPECT_EQ(platform.window.title(), "clip.avi (00000004)");

    // The pointer of the new window reaches the worker again.
    ws.panel.note_focus(kGtLoad);
    platform.window.send_pointer(pointer::kMove, 3, 3);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
}

TEST_F(FrameNavigationTest, AClosedWindowWithoutANameIsNotReopened) {
    open_video_stopped(make_video("clip.avi", 6));
    ws.media.window_name.clear();
    platform.window.user_closes();
    slider_moved(ws, 2);
    EXPECT_FALSE(platform.window.exists());
    EXPECT_FALSE(ws.media.window_found);
    serve_all();
    EXPECT_EQ(ws.media.current_frame, 0);
}

TEST(SliderKeysTest, MoveTheSliderLikeTheFrameSlider) {
    ControlState slider;
    slider.slider_min = 0;
    slider.slider_max = 99;
    slider.slider_page = 30;
    struct Case {
        int position;
        int key;
        int expected;
    };
    const Case cases[] = {
        {10, keys::kLeft, 9},      {10, keys::kUp, 9},        {10, keys::kRight, 11},
        {10, keys::kDown, 11},     {10, keys::kPageUp, 0},    {40, keys::kPageUp, 10},
        {80, keys::kPageDown, 99}, {10, keys::kPageDown, 40}, {50, keys::kHome, 0},
        {50, keys::kEnd, 99},      {0, keys::kLeft, 0},       {99, keys::kRight, 99},
    };
    for (const Case& c : cases) {
        slider.slider_position = c.position;
        EXPECT_EQ(slider_position_for_key(slider, c.key), c.expected)
            << "key " << c.key << " at " << c.position;
    }
    EXPECT_EQ(slider_position_for_key(slider, 'A'), std::nullopt);
    EXPECT_EQ(slider_position_for_key(slider, keys::kReturn), std::nullopt);

    slider.slider_max = -1;  // media without frames
    slider.slider_position = 0;
    EXPECT_EQ(slider_position_for_key(slider, keys::kEnd), 0);
}

TEST_F(FrameNavigationTest, ALoadedFrameIsShownWithItsBoxesAndLosesItsNewMarks) {
    const std::string path = make_video("boxes.avi", 3);
    ASSERT_FALSE(path.empty());
    open_video_stopped(path);
    testing::edit_frame(ws.document, 1, [](FrameGt& frame) {
        frame.append_new(-1, 0, -1, {10, 10, 20, 20}, "");
    });
    load_frame(ws, 1, true);

    const cv::Mat shown = platform.window.last_shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_FALSE(testing::same_pixels(shown, frames[1]));
    // The box outline is drawn in the default colour on its left edge.
    EXPECT_EQ(shown.at<cv::Vec3b>(20, 10), cv::Vec3b(0, 255, 0));
    EXPECT_FALSE(ws.document.sequence()[1].box(0).is_new);
}

}  // namespace
}  // namespace velmora
