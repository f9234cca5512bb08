#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include "media/image_facts.h"
#include "media/media_source.h"
#include "support/oversized_image.h"
#include "support/temp_dir.h"
#include "support/video_fixture.h"
#include "support/workspace_fixture.h"

namespace velmora {
namespace {

class MediaSourceTest : public ::testing::Test {
  protected:
    // A clip of `count` frames written and decoded back by a bare capture.
    std::string clip(const std::string& name, int count, const std::string& fourcc = "MJPG") {
        const std::string path = dir.file(name);
        if (!testing::write_video(path, fourcc, testing::moving_scene(count, {64, 48}))) return {};
        frames = testing::decode_all(path);
        return path;
    }

    testing::TempDir dir;
    std::vector<cv::Mat> frames;
};

TEST_F(MediaSourceTest, OpeningAVideoProbesItAndLeavesTheCaptureAtFrameOne) {
    MediaSource source;
    const VideoProbe probe = source.open_video(clip("clip.avi", 6));
    EXPECT_TRUE(probe.opened);
    EXPECT_TRUE(testing::same_pixels(probe.first_frame, frames[0]));
    EXPECT_EQ(probe.reported_frames, 6);
    EXPECT_EQ(probe.reported_size, cv::Size(64, 48));
    EXPECT_EQ(probe.length.length, VideoLength::Holds);
    EXPECT_EQ(probe.length.frames, 6);
    EXPECT_TRUE(source.video_open());
    EXPECT_EQ(source.next_video_frame(), 1);
    EXPECT_DOUBLE_EQ(source.frame_rate(), 25.0);

    source.close();
    EXPECT_FALSE(source.video_open());
    EXPECT_EQ(source.next_video_frame(), -1);
}

TEST_F(MediaSourceTest, WhatDoesNotOpenOrHasNoPictureIsSaidByTheProbe) {
    const VideoProbe noise = probe_video(dir.write("noise.avi", "no video"));
    EXPECT_FALSE(noise.opened);
    EXPECT_TRUE(noise.first_frame.empty());

    const std::string blank = clip("blank.avi", 4);
    testing::blank_avi_frames(blank);
    const VideoProbe probe = probe_video(blank);
    EXPECT_TRUE(probe.opened);
    EXPECT_TRUE(probe.first_frame.empty());
}

// Inter-frame codecs decode from a key frame on: a frame reached by a seek is the one a read
// from the start gives, and the capture then reads on from there without seeking.
TEST_F(MediaSourceTest, DecodesAnyFrameAndKnowsWhereTheCaptureStands) {
    for (const char* fourcc : {"MJPG", "avc1"}) {
        SCOPED_TRACE(fourcc);
        const std::string name = fourcc == std::string("avc1") ? "clip.mp4" : "clip.avi";
        const std::string path = clip(name, 30, fourcc);
        if (path.empty()) continue;  // this OpenCV build cannot write the codec
        MediaSource source;
        ASSERT_TRUE(source.open_video(path).opened);
        cv::Mat image;
        for (int frame : {20, 21, 3, 4, 29, 0}) {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(source.decode_video_frame(frame, image));
            EXPECT_TRUE(testing::same_pixels(image, frames[frame]));
            EXPECT_EQ(source.next_video_frame(), frame + 1);
        }
        EXPECT_FALSE(source.decode_video_frame(30, image));
        EXPECT_EQ(source.next_video_frame(), -1);
    }
}

TEST_F(MediaSourceTest, ImagesAndTheirFactsAreReadFromTheFile) {
    const std::string photo = dir.file("photo.png");
    ASSERT_TRUE(cv::imwrite(photo, cv::Mat(24, 32, CV_8UC1, cv::Scalar(90))));
    const cv::Mat image = MediaSource::decode_image(photo);
    EXPECT_EQ(image.size(), cv::Size(32, 24));
    EXPECT_EQ(image.channels(), 3);  // in colour, as frames are shown
    const std::optional<ImageFacts> facts = read_image_facts(photo);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 32);
    EXPECT_EQ(facts->height, 24);
    EXPECT_EQ(facts->depth, 3);

    const std::string huge = testing::write_png_claiming(dir.file("huge.png"), {100000, 100000});
    EXPECT_TRUE(MediaSource::decode_image(huge).empty());
    EXPECT_FALSE(read_image_facts(huge));
    EXPECT_FALSE(read_image_facts(dir.write("broken.png", "not a png")));
}

}  // namespace
}  // namespace velmora
