#include <gtest/gtest.h>

#include <opencv2/videoio.hpp>

#include "media/media_io.h"
#include "support/oversized_image.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Input that OpenCV refuses by throwing is reported as a failure like any other.
TEST(MediaIoTest, WhatOpenCvRefusesIsAFailure) {
    testing::TempDir dir;
    const cv::Mat picture(48, 64, CV_8UC3, cv::Scalar(10, 20, 30));

    const std::string huge = testing::write_png_claiming(dir.file("huge.png"), {100000, 100000});
    EXPECT_TRUE(read_image(huge).empty());
    EXPECT_FALSE(write_image(dir.file("picture.nosuchformat"), picture));

    cv::VideoWriter writer;
    ASSERT_TRUE(open_writer(writer, dir.file("out.avi"),
                            cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10.0, picture.size()));
    EXPECT_TRUE(write_frame(writer, picture));
    EXPECT_FALSE(write_frame(writer, cv::Mat(48, 64, CV_16UC3, cv::Scalar(1000))));
}

}  // namespace
}  // namespace velmora
