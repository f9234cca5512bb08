/*
 * Checks that a canvas copies images into pixel buffers it reuses, yet leaves alone a buffer that
 * a caller still references. The tests compare data pointers to see which buffer was used, and the
 * largest pixel difference to see what it holds. Both rest on cv::Mat counting the references to
 * its pixels.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <opencv2/core.hpp>

#include "view/canvas.h"

namespace velmora {
namespace {

cv::Mat filled(cv::Size size, int value) {
    return cv::Mat(size, CV_8UC3, cv::Scalar::all(value));
}

TEST(CanvasTest, ReusesItsPixelsWhileNobodyElseHoldsThem) {
    Canvas canvas;
    const cv::Mat image = filled({64, 48}, 7);
    std::set<const uchar*> buffers;
    for (int i = 0; i < 10; ++i) {
        const cv::Mat& made = canvas.make_from(image);
        // `made` is a reference and not a copied header, so the test itself keeps no buffer busy
        // between rounds.
        buffers.insert(made.data);
        EXPECT_EQ(cv::norm(made, image, cv::NORM_INF), 0.0);
        EXPECT_NE(made.data, image.data);
    }
    // Taken in turn, never allocated anew.
    EXPECT_EQ(buffers.size(), 3u);
}

TEST(CanvasTest, NeverDrawsOverAFrameSomeoneStillHolds) {
    Canvas canvas;
    // Three frames handed on and still held, as by a window painting them.
    std::vector<cv::Mat> held;
    for (int value : {10, 20, 30})
        held.push_back(canvas.make_from(filled({64, 48}, value)));
    // A zoomed view shares the pixels too.
    const cv::Mat region = canvas.make_from(filled({64, 48}, 40))(cv::Rect(0, 0, 32, 24));
    // Four buffers are held by now, so both calls must find other pixels; otherwise this
    // overwriting would show in the comparisons below.
    for (int value : {50, 60})
        canvas.make_from(filled({64, 48}, value)).setTo(255);

    int expected = 10;
    for (const cv::Mat& frame : held) {
        EXPECT_EQ(cv::norm(frame, filled({64, 48}, expected), cv::NORM_INF), 0.0);
        expected += 10;
    }
    EXPECT_EQ(cv::norm(region, cv::Mat(24, 32, CV_8UC3, cv::Scalar::all(40)), cv::NORM_INF), 0.0);
}

TEST(CanvasTest, FollowsTheImageSizeAndType) {
    Canvas canvas;
    canvas.make_from(filled({64, 48}, 1));
    const cv::Mat gray(30, 20, CV_8UC1, cv::Scalar(9));
    const cv::Mat& made = canvas.make_from(gray);
    EXPECT_EQ(made.size(), gray.size());
    EXPECT_EQ(made.type(), CV_8UC1);
    EXPECT_EQ(canvas.mat().data, made.data);
    EXPECT_EQ(cv::norm(made, gray, cv::NORM_INF), 0.0);
}

}  // namespace
}  // namespace velmora
