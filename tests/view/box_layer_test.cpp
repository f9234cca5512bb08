/*
 * Checks that BoxLayer leaves the same pixels as drawing straight onto the image, while it calls
 * the drawing function less often once a key repeats. The shift given to key_for must match the
 * one given to draw_sample, because stored pixels are reused for an equal key. Random images lie
 * underneath, so that a pixel wrongly covered or left out shows in the comparison.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "view/box_layer.h"

namespace velmora {
namespace {

cv::Mat random_image(cv::Size size, int seed) {
    cv::Mat image(size, CV_8UC3);
    cv::RNG rng(seed);
    // The upper bound is exclusive, so values run from 0 to 255; a fixed seed gives the same image
    // on each run.
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    return image;
}

bool same(const cv::Mat& a, const cv::Mat& b) {
    // Size and type come first because cv::norm needs them to match. The largest channel
    // difference being 0 means that the images are identical.
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// Black, white and coloured outlines and outlined text, some clipped at the image border.
void draw_sample(cv::Mat& target, int shift) {
    cv::rectangle(target, cv::Rect(10 + shift, 20, 60, 40), cv::Scalar(0, 0, 0), 3);
    cv::rectangle(target, cv::Rect(12 + shift, 22, 56, 36), cv::Scalar(255, 255, 255), 1);
    cv::rectangle(target, cv::Rect(-5, 100, 50, 50), cv::Scalar(0, 128, 255), 2);
    cv::putText(target, "car12", {80 + shift, 70}, cv::FONT_HERSHEY_SIMPLEX, 0.5,
                cv::Scalar(0, 0, 0), 3, cv::LINE_8);
    cv::putText(target, "car12", {80 + shift, 70}, cv::FONT_HERSHEY_SIMPLEX, 0.5,
                cv::Scalar(0, 255, 0), 1, cv::LINE_8);
    cv::line(target, {0, 159}, {199, 159}, cv::Scalar(255, 0, 255), 2);
}

BoxLayerKey key_for(int shift) {
    BoxLayerKey key;
    key.size = {200, 160};
    key.type = CV_8UC3;
    key.boxes.push_back({10 + shift, 20, 60, 40, "car", 12, 0, false, false, false});
    return key;
}

TEST(BoxLayerTest, LaysExactlyWhatDrawingWouldMakeOnAnyImage) {
    BoxLayer layer;
    int draws = 0;
    const auto draw = [&](cv::Mat& target) {
        ++draws;
        draw_sample(target, 0);
    };
    std::vector<int> draws_per_call;
    for (int seed = 1; seed <= 4; ++seed) {
        const cv::Mat image = random_image({200, 160}, seed);
        cv::Mat expected = image.clone();
        draw_sample(expected, 0);
        cv::Mat canvas = image.clone();
        // Reset before the call, so the vector records the draws of single calls and not a running
        // sum.
        draws = 0;
        layer.draw_over(canvas, key_for(0), draw);
        draws_per_call.push_back(draws);
        EXPECT_TRUE(same(canvas, expected)) << "call " << seed;
    }
    // Drawn directly, then stored (drawn on black and on white), then only laid over.
    EXPECT_EQ(draws_per_call, (std::vector<int>{1, 2, 0, 0}));
}

TEST(BoxLayerTest, AnotherKeyIsDrawnAfreshWithoutThePreviousPixels) {
    BoxLayer layer;
    // Three calls take the first key through to its stored layer, so that there are old pixels
    // which could leak.
    for (int i = 0; i < 3; ++i) {
        cv::Mat canvas = random_image({200, 160}, 9);
        layer.draw_over(canvas, key_for(0), [](cv::Mat& target) { draw_sample(target, 0); });
    }
    for (int i = 0; i < 3; ++i) {
        // Shift 30 moves the outline from x = 10 to 40; remains of the old one would differ from
        // the expected image.
        const cv::Mat image = random_image({200, 160}, 10 + i);
        cv::Mat expected = image.clone();
        draw_sample(expected, 30);
        cv::Mat canvas = image.clone();
        layer.draw_over(canvas, key_for(30), [](cv::Mat& target) { draw_sample(target, 30); });
        EXPECT_TRUE(same(canvas, expected)) << i;
    }
}

TEST(BoxLayerTest, OtherImageTypesAreAlwaysDrawnDirectly) {
    BoxLayer layer;
    BoxLayerKey key = key_for(0);
    key.type = CV_8UC1;
    int draws = 0;
    for (int i = 0; i < 3; ++i) {
        cv::Mat gray(160, 200, CV_8UC1, cv::Scalar(i * 40));
        cv::Mat expected = gray.clone();
        draw_sample(expected, 0);
        layer.draw_over(gray, key, [&](cv::Mat& target) {
            ++draws;
            draw_sample(target, 0);
        });
        EXPECT_TRUE(same(gray, expected));
    }
    EXPECT_EQ(draws, 3);
}

}  // namespace
}  // namespace velmora
