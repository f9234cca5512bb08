#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/control_id.h"
#include "range/media_crop.h"
#include "support/annotation_setup.h"
#include "support/export_fixture.h"
#include "view/frame_navigation.h"

namespace velmora {
namespace {

class MediaCropTest : public testing::ExportFixture {
  protected:
    // A video whose frame i holds one box with id i; odd frames are dirty.
    void open_numbered_clip(int count, const std::string& name = "media/clip.avi") {
        open_video_at(make_video(name, count, "MJPG", {32, 24}));
        ASSERT_TRUE(ws.media.open);
        for (int i = 0; i < count; ++i) {
            add_box(i, i, {1, 1, 10, 10});
        }
        testing::load_annotation(ws.document, [&](GtSequence& sequence, AutoIdTable&) {
            for (int i = 0; i < count; i += 2)
                sequence[i].mark_clean();
        });
        testing::set_unsaved(ws.document, true);
    }

    void mark_range(int begin, int end) {
        ws.range_begin = begin;
        ws.range_end = end;
        ws.panel.set_text(kRangeBegin, std::to_string(begin));
        ws.panel.set_text(kRangeEnd, std::to_string(end));
    }

    // The ids of the boxes left on the frames, in frame order.
    std::vector<int> remaining_ids() const {
        std::vector<int> ids;
        for (const FrameGt& frame : ws.document.sequence().frames)
            ids.push_back(frame.count() == 1 ? frame.box(0).id : -1);
        return ids;
    }

    // What the panel and the view show after a crop to `count` frames from video frame
    // `first_video_frame`.
    void expect_cropped_view(int count, int first_video_frame) {
        EXPECT_EQ(ws.media.frame_count, count);
        EXPECT_EQ(ws.document.sequence().size(), count);
        EXPECT_EQ(ws.media.current_frame, 0);
        EXPECT_EQ(ws.range_begin, -1);
        EXPECT_EQ(ws.range_end, -1);
        EXPECT_EQ(ws.panel.text(kRangeBegin), "-1");
        EXPECT_EQ(ws.panel.text(kRangeEnd), "-1");
        const ControlState slider = ws.panel.get(kFrameSlider);
        EXPECT_EQ(slider.slider_position, 0);
        EXPECT_EQ(slider.slider_min, 0);
        EXPECT_EQ(slider.slider_max, count - 1);
        EXPECT_EQ(slider.slider_page, ws.config.pg_step_size);
        EXPECT_EQ(ws.panel.text(kFrameNumber), "0");
        EXPECT_TRUE(testing::same_pixels(ws.media.current_image, frames[first_video_frame]));
        EXPECT_EQ(platform.wait_cursor_depth, 0);
        EXPECT_FALSE(ws.busy.busy_gt);
        EXPECT_TRUE(ws.worker.running());
    }
};

struct RangeCase {
    const char* name;
    int begin;
    int end;
    int first;  // first kept frame, -1 when nothing changes
    int last;
    const char* message;
};

class CropRangeTest : public MediaCropTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(CropRangeTest, KeepsTheMarkedFrames) {
    const RangeCase& c = GetParam();
    open_numbered_clip(12);
    mark_range(c.begin, c.end);
    const std::vector<int> before = remaining_ids();

    run(kMediaCrop);

    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    if (c.first < 0) {
        EXPECT_EQ(remaining_ids(), before);
        EXPECT_EQ(ws.media.frame_count, 12);
        EXPECT_EQ(ws.media.crop_offset, 0);
        EXPECT_EQ(ws.range_begin, c.begin);
        EXPECT_EQ(ws.panel.text(kRangeEnd), std::to_string(c.end));
        EXPECT_EQ(platform.messages,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        return;
    }
    std::vector<int> kept;
    for (int i = c.first; i <= c.last; ++i)
        kept.push_back(i);
    EXPECT_EQ(remaining_ids(), kept);
    EXPECT_EQ(ws.media.crop_offset, c.first);
    expect_cropped_view(c.last - c.first + 1, c.first);
    EXPECT_TRUE(platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CropRangeTest,
                         ::testing::Values(RangeCase{"EndWithoutBegin", -1, 4, 0, 4, nullptr},
                                           RangeCase{"BeginWithoutEnd", 5, -1, 5, 11, nullptr},
                                           RangeCase{"BothEnds", 3, 7, 3, 7, nullptr},
                                           RangeCase{"OneFrame", 7, 7, 7, 7, nullptr},
                                           RangeCase{"NotMarked", -1, -1, -1, -1, nullptr},
                                           RangeCase{"EndBeforeBegin", 8, 3, -1, -1,
                                                     "Invalid crop range: 8 ~ 3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaCropTest, CropsAccumulateTheirOffset) {
    open_numbered_clip(50);
    mark_range(10, -1);
    run(kMediaCrop);
    EXPECT_EQ(ws.media.frame_count, 40);
    EXPECT_EQ(ws.media.crop_offset, 10);

    mark_range(5, -1);
    run(kMediaCrop);
    EXPECT_EQ(ws.media.crop_offset, 15);
    expect_cropped_view(35, 15);
    EXPECT_EQ(remaining_ids().front(), 15);
    ws.worker.stop_worker();
    load_frame(ws, 3, true);
    EXPECT_TRUE(testing::same_pixels(ws.media.current_image, frames[18]));
}

TEST_F(MediaCropTest, AnImageFolderLosesTheImagesOutsideTheRange) {
    for (int i = 0; i < 5; ++i)
        make_image("shots/" + std::to_string(i) + ".png", {20, 16}, 40 * i);
    open_folder_at(dir.file("shots"));
    ASSERT_TRUE(ws.media.open);
    add_box(3, 7, {1, 1, 5, 5});
    mark_range(2, 3);
    run(kMediaCrop);
    EXPECT_EQ(ws.media.image_names, (std::vector<std::string>{"2.png", "3.png"}));
    EXPECT_EQ(ws.media.crop_offset, 2);  // the images before the range, gone from the names
    ASSERT_EQ(ws.document.sequence().size(), 2);
    EXPECT_EQ(ws.document.sequence()[1].box(0).id, 7);
    EXPECT_EQ(platform.window.title(), "shots/2.png");
    EXPECT_EQ(cv::mean(ws.media.current_image)[0], 80);
}

TEST_F(MediaCropTest, UnsavedTellsWhetherAKeptFrameIsDirty) {
    open_numbered_clip(6);
    mark_range(2, 2);  // frame 2 is clean
    run(kMediaCrop);
    EXPECT_FALSE(ws.document.unsaved());
    EXPECT_FALSE(ws.panel.enabled(kGtSave));

    open_numbered_clip(6, "media/other.avi");
    mark_range(2, 3);  // frame 3 is dirty
    run(kMediaCrop);
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_TRUE(ws.panel.enabled(kGtSave));
}

// Frame numbers kept outside the sequence would name other frames after a crop.
TEST_F(MediaCropTest, ForgetsWhatReferredToTheOldFrameNumbers) {
    open_numbered_clip(12);
    add_box(6, 0, {1, 1, 10, 10});
    ws.document.selection().toggle(ws.document.sequence(), 6, 1);
    ASSERT_EQ(ws.document.selection().size(), 1);
    ws.trackers.last_tracked_frame = 6;
    ws.interaction.box_drag_active = true;
    ws.gt_files.gt_loaded = true;
    ws.gt_files.gt_saved = true;
    ws.gt_files.gt_folder = "/data/gt/";
    mark_range(4, -1);
    run(kMediaCrop);
    EXPECT_TRUE(ws.document.selection().empty());
    EXPECT_EQ(ws.trackers.last_tracked_frame, -1);
    EXPECT_FALSE(ws.interaction.box_drag_active);
    EXPECT_FALSE(ws.gt_files.gt_loaded);
    EXPECT_FALSE(ws.gt_files.gt_saved);
    EXPECT_EQ(ws.gt_files.gt_folder, "/data/gt/");
}

struct RefusalCase {
    const char* name;
    std::function<void(Workspace&)> hold_back;
};

class CropRefusalTest : public MediaCropTest, public ::testing::WithParamInterface<RefusalCase> {};

// The crop's own rule; through the panel, no command runs at all while an export runs.
TEST_P(CropRefusalTest, ChangesNothingWhileSomethingElseWorks) {
    open_numbered_clip(8);
    mark_range(2, 5);
    ws.panel.set_focus(kMediaCrop);
    GetParam().hold_back(ws);
    crop_media(ws);
    EXPECT_EQ(ws.document.sequence().size(), 8);
    EXPECT_EQ(ws.media.crop_offset, 0);
    EXPECT_EQ(ws.range_begin, 2);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    EXPECT_TRUE(platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CropRefusalTest,
    ::testing::Values(
        RefusalCase{"Interpolating",
                    [](Workspace& ws) { ws.interpolation.interpolation_mode = true; }},
        RefusalCase{"Tracking", [](Workspace& ws) { ws.busy.tracking_busy = true; }},
        RefusalCase{"GroundTruthCommand", [](Workspace& ws) { ws.busy.busy_gt = true; }},
        RefusalCase{"Exporting", [](Workspace& ws) { ws.busy.busy_export = true; }},
        RefusalCase{"LabelDialog", [](Workspace& ws) { ws.busy.label_dialog_open = true; }},
        RefusalCase{"MessageBox", [](Workspace& ws) { ws.busy.modal_open = true; }},
        RefusalCase{"Displaying", [](Workspace& ws) { ws.busy.displaying = true; }},
        RefusalCase{"OneFrame", [](Workspace& ws) { ws.media.frame_count = 1; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaCropTest, ASingleImageOrNoMediaIsLeftAlone) {
    mark_range(-1, 0);
    run(kMediaCrop);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    EXPECT_EQ(ws.range_end, 0);

    open_video_at(make_image("one/only.png", {20, 16}, 10));
    ASSERT_EQ(ws.media.kind, MediaKind::SingleImage);
    mark_range(-1, 0);
    run(kMediaCrop);
    EXPECT_EQ(ws.document.sequence().size(), 1);
    EXPECT_EQ(ws.range_end, 0);
}

}  // namespace
}  // namespace velmora
