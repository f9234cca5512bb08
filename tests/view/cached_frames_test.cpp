#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <opencv2/imgcodecs.hpp>

#include "media/media_frames.h"
#include "platform/control_id.h"
#include "support/export_fixture.h"
#include "support/video_fixture.h"
#include "view/frame_navigation.h"

namespace velmora {
namespace {

// Frame loading through the cache of decoded frames, driven with the view worker stopped.
class CachedFramesTest : public testing::ExportFixture {
  protected:
    void open_stopped(const std::string& path) {
        ASSERT_FALSE(path.empty());
        open_video_at(path);
        ASSERT_TRUE(ws.media.open);
        ws.worker.stop_worker();
    }

    void use_frame_memory(const std::string& megabytes) {
        write_config("frame_cache_mb: " + megabytes);
        std::vector<std::string> problems;
        ASSERT_TRUE(ws.read_config(problems));
        ASSERT_TRUE(problems.empty());
    }

    // The frame shown, and every frame kept, is the one a bare capture decodes; kept video
    // frames go by their number in the file.
    void expect_decoded_pixels(int frame, int crop_offset = 0) {
        EXPECT_EQ(ws.media.current_frame, frame);
        EXPECT_TRUE(testing::same_pixels(ws.media.current_image, frames[frame + crop_offset]));
        EXPECT_TRUE(
            testing::same_pixels(platform.window.last_shown(), frames[frame + crop_offset]));
        for (int key : ws.media.frame_cache.keys_by_recency()) {
            EXPECT_TRUE(testing::same_pixels(ws.media.frame_cache.peek(key), frames[key]))
                << "kept frame " << key;
        }
    }

    // Shows `frame` and tells whether that took no decode: the capture stayed where it was.
    bool shown_from_memory(int frame) {
        const int capture_at = ws.media.source.next_video_frame();
        load_frame(ws, frame, true);
        return ws.media.source.next_video_frame() == capture_at;
    }
};

struct Codec {
    const char* fourcc;
    const char* file;
};

class CachedFramesCodecTest : public CachedFramesTest,
                              public ::testing::WithParamInterface<Codec> {};

TEST_P(CachedFramesCodecTest, FramesShownAgainComeFromMemoryAsTheDecoderGaveThem) {
    const std::string path = make_video(GetParam().file, 40, GetParam().fourcc, {96, 64});
    if (path.empty()) GTEST_SKIP() << "this OpenCV build cannot write " << GetParam().fourcc;
    open_stopped(path);
    for (int frame : {1, 2, 3, 2, 1, 30, 29, 28, 31, 5, 39, 0, 12, 11, 12}) {
        SCOPED_TRACE(frame);
        load_frame(ws, frame, true);
        expect_decoded_pixels(frame);
    }
    for (int frame : {2, 30, 39, 11, 0}) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(frame_cached(ws.media, frame));
        EXPECT_TRUE(shown_from_memory(frame));
        expect_decoded_pixels(frame);
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, CachedFramesCodecTest,
                         ::testing::Values(Codec{"avc1", "long_gop.mp4"},
                                           Codec{"MJPG", "intra.avi"}),
                         [](const auto& info) { return std::string(info.param.fourcc); });

std::vector<int> frames_from(int first, int last) {
    std::vector<int> numbers;
    for (int frame = first; frame <= last; ++frame)
        numbers.push_back(frame);
    return numbers;
}

std::vector<int> kept_in_order(const MediaSession& media) {
    std::vector<int> kept = media.frame_cache.keys_by_recency();
    std::sort(kept.begin(), kept.end());
    return kept;
}

// A frame the capture has to seek to comes with the frames before it, decoded from an earlier
// seek point: the back steps from it are shown from memory, and only the step past them
// decodes again, once, for the next run.
TEST_P(CachedFramesCodecTest, BackStepsDecodeARunOnceAndShowTheRestFromMemory) {
    const std::string path = make_video(GetParam().file, 60, GetParam().fourcc, {96, 64});
    if (path.empty()) GTEST_SKIP() << "this OpenCV build cannot write " << GetParam().fourcc;
    open_stopped(path);
    ASSERT_EQ(read_span(ws.media), 16);

    load_frame(ws, 40, true);  // a jump
    expect_decoded_pixels(40);
    std::vector<int> expected = frames_from(25, 40);
    expected.insert(expected.begin(), 0);
    EXPECT_EQ(kept_in_order(ws.media), expected);
    for (int frame = 39; frame >= 25; --frame) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(shown_from_memory(frame));
        expect_decoded_pixels(frame);
    }
    EXPECT_FALSE(shown_from_memory(24));
    expect_decoded_pixels(24);
    EXPECT_TRUE(frame_cached(ws.media, 9));
    for (int frame = 23; frame >= 9; --frame) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(shown_from_memory(frame));
        expect_decoded_pixels(frame);
    }

    // A run before a frame sought ends at the frames kept just before it; a frame a little
    // ahead of the capture is read up to, keeping the frames on the way.
    load_frame(ws, 44, true);
    expected = frames_from(9, 44);
    expected.insert(expected.begin(), 0);
    EXPECT_EQ(kept_in_order(ws.media), expected);
    EXPECT_EQ(ws.media.source.next_video_frame(), 45);
    load_frame(ws, 50, true);
    expected = frames_from(9, 50);
    expected.insert(expected.begin(), 0);
    EXPECT_EQ(kept_in_order(ws.media), expected);
    load_frame(ws, 8, true);
    EXPECT_EQ(kept_in_order(ws.media), frames_from(0, 50));
    for (int frame : {7, 3, 1, 45, 47, 49, 44}) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(shown_from_memory(frame));
        expect_decoded_pixels(frame);
    }
}

// Frames of 640x480 take 900 kB: three megabytes hold three of them.
TEST_F(CachedFramesTest, TheKeptFramesNeverTakeMoreThanTheConfiguredMemory) {
    use_frame_memory("3");
    open_stopped(make_video("large.avi", 12, "MJPG", {640, 480}));
    EXPECT_EQ(ws.media.frame_cache.budget(), std::size_t{3} << 20);
    load_frame(ws, 1, true);
    const cv::Mat held = ws.media.current_image;  // as the image window may still hold it
    for (int frame : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 9, 8, 7, 0, 11, 4, 3, 2, 1}) {
        SCOPED_TRACE(frame);
        load_frame(ws, frame, true);
        EXPECT_LE(ws.media.frame_cache.bytes(), ws.media.frame_cache.budget());
        EXPECT_LE(ws.media.frame_cache.size(), 3u);
        expect_decoded_pixels(frame);
        EXPECT_TRUE(testing::same_pixels(held, frames[1]));
    }
}

TEST_F(CachedFramesTest, NoFrameMemoryKeepsNoFrameAndDecodesEachStep) {
    use_frame_memory("0");
    open_stopped(make_video("clip.avi", 10));
    for (int frame : {1, 2, 1, 0, 7, 6, 9}) {
        SCOPED_TRACE(frame);
        EXPECT_FALSE(shown_from_memory(frame));
        expect_decoded_pixels(frame);
        EXPECT_EQ(ws.media.frame_cache.size(), 0u);
    }
}

TEST_F(CachedFramesTest, ACropDropsTheKeptFramesAndTheViewGoesOnFromTheKeptRange) {
    open_video_at(make_video("clip.avi", 20));
    ws.worker.stop_worker();
    for (int frame : {3, 4, 5, 6})
        load_frame(ws, frame, true);
    ws.worker.start_worker();
    ws.range_begin = 4;
    ws.range_end = 15;
    run(kMediaCrop);
    ASSERT_EQ(ws.media.crop_offset, 4);
    ws.worker.stop_worker();
    EXPECT_EQ(ws.media.frame_cache.keys_by_recency(), std::vector<int>{4});  // the frame shown
    for (int frame : {1, 2, 1, 0, 11, 10, 3, 2}) {
        SCOPED_TRACE(frame);
        load_frame(ws, frame, true);
        expect_decoded_pixels(frame, 4);
    }
}

TEST_F(CachedFramesTest, ClosingOrReopeningTheMediaDropsTheKeptFrames) {
    open_stopped(make_video("clip.avi", 8));
    for (int frame : {1, 2, 3})
        load_frame(ws, frame, true);
    ASSERT_EQ(ws.media.frame_cache.size(), 4u);
    const std::string other = make_video("other.avi", 5);  // other pixels under the same numbers
    open_stopped(other);
    EXPECT_EQ(ws.media.frame_cache.keys_by_recency(), std::vector<int>{0});
    for (int frame : {1, 2, 3, 2}) {
        load_frame(ws, frame, true);
        expect_decoded_pixels(frame);
    }
}

// An export draws the boxes into the frames it writes; the frames kept for the view stay as
// they were decoded.
TEST_F(CachedFramesTest, AnExportDrawsIntoCopiesOfTheKeptFrames) {
    write_config("export_video_codec: \"HFYU\"");
    open_stopped(make_video("clip.avi", 5));
    add_box(1, 3, {4, 4, 30, 20});
    add_box(2, 4, {6, 6, 30, 20});
    ws.panel.set_selection(kBoxDrawingCombo, kDrawBoxes);
    for (int frame : {1, 2})
        load_frame(ws, frame, true);
    ws.worker.start_worker();

    const std::string out = dir.file("out.avi");
    platform.save_file_answers.push_back(out);
    run(kSaveAsVideo);
    ws.worker.stop_worker();

    const std::vector<cv::Mat> written = testing::decode_all(out);
    ASSERT_EQ(written.size(), 5u);
    EXPECT_TRUE(testing::same_pixels(written[0], frames[0]));
    EXPECT_FALSE(testing::same_pixels(written[1], frames[1]));
    EXPECT_FALSE(testing::same_pixels(written[2], frames[2]));
    for (int key : {0, 1, 2}) {
        ASSERT_TRUE(frame_cached(ws.media, key));
        EXPECT_TRUE(testing::same_pixels(ws.media.frame_cache.peek(key), frames[key])) << key;
    }
}

TEST_F(CachedFramesTest, AnImageIsShownFromMemoryUntilItsFileChanges) {
    make_image("shots/1.png", {32, 24}, 10);
    const std::string second = make_image("shots/2.png", {32, 24}, 20);
    open_folder_at(dir.file("shots"));
    ASSERT_TRUE(ws.media.open);
    ws.worker.stop_worker();
    load_frame(ws, 1, true);
    load_frame(ws, 0, true);
    EXPECT_TRUE(frame_cached(ws.media, 1));

    // Another picture of the same size; its time is moved on, as a write some time later does.
    cv::imwrite(second, cv::Mat(24, 32, CV_8UC3, cv::Scalar(1, 2, 3)));
    const auto written = std::filesystem::last_write_time(second);
    std::filesystem::last_write_time(second, written + std::chrono::seconds(2));
    EXPECT_FALSE(frame_cached(ws.media, 1));
    load_frame(ws, 1, true);
    EXPECT_EQ(ws.media.current_image.at<cv::Vec3b>(0, 0), cv::Vec3b(1, 2, 3));
    EXPECT_TRUE(frame_cached(ws.media, 1));
}

}  // namespace
}  // namespace velmora
