#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "media/frame_cache.h"

namespace velmora {
namespace {

constexpr std::size_t kFrameBytes = 10 * 10 * 3;

// A 10x10 colour frame of one shade.
cv::Mat frame_of(int shade) {
    return cv::Mat(10, 10, CV_8UC3, cv::Scalar::all(shade));
}

FrameCache cache_for(std::size_t frames) {
    FrameCache cache;
    cache.set_budget(frames * kFrameBytes);
    return cache;
}

TEST(FrameCacheTest, DropsTheLeastRecentlyUsedFramesFirst) {
    FrameCache cache = cache_for(3);
    for (int key : {1, 2, 3})
        cache.insert(key, frame_of(key));
    EXPECT_EQ(cache.find(1).at<cv::Vec3b>(0, 0)[0], 1);  // 1 is used again: 2 is now the oldest
    cache.insert(4, frame_of(4));
    EXPECT_EQ(cache.keys_by_recency(), (std::vector<int>{4, 1, 3}));
    EXPECT_TRUE(cache.find(2).empty());

    EXPECT_TRUE(cache.contains(3));  // looking does not count as a use
    cache.insert(5, frame_of(5));
    EXPECT_EQ(cache.keys_by_recency(), (std::vector<int>{5, 4, 1}));

    cache.insert(4, frame_of(40));  // a frame kept again replaces the old one
    EXPECT_EQ(cache.keys_by_recency(), (std::vector<int>{4, 5, 1}));
    EXPECT_EQ(cache.find(4).at<cv::Vec3b>(0, 0)[0], 40);
    EXPECT_EQ(cache.bytes(), 3 * kFrameBytes);
}

// Frames of any size come and go; together they never take more than the budget.
TEST(FrameCacheTest, NeverHoldsMoreThanItsBudget) {
    FrameCache cache = cache_for(4);
    cv::RNG rng(3);
    for (int i = 0; i < 300; ++i) {
        const int side = rng.uniform(1, 25);  // up to twice the budget
        cache.insert(rng.uniform(0, 20), cv::Mat(side, side, CV_8UC3, cv::Scalar::all(i % 256)));
        ASSERT_LE(cache.bytes(), cache.budget()) << "insert " << i;
        if (i % 7 == 0) cache.make_room(static_cast<std::size_t>(rng.uniform(1, 800)));
        ASSERT_LE(cache.bytes(), cache.budget()) << "room " << i;
    }
    cache.set_budget(kFrameBytes);
    EXPECT_LE(cache.bytes(), kFrameBytes);
}

TEST(FrameCacheTest, KeepsNothingTooLargeAndNothingWithoutABudget) {
    FrameCache cache = cache_for(2);
    cache.insert(1, frame_of(1));
    cache.insert(2, cv::Mat(20, 20, CV_8UC3));  // larger than the whole budget
    EXPECT_FALSE(cache.contains(2));
    EXPECT_EQ(cache.keys_by_recency(), std::vector<int>{1});  // and it drove nothing out

    cache.set_budget(0);
    EXPECT_FALSE(cache.enabled());
    EXPECT_EQ(cache.size(), 0u);
    cache.insert(3, frame_of(3));
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.capacity(kFrameBytes), 0u);
}

TEST(FrameCacheTest, AStampedFrameIsFoundOnlyUnderItsStamp) {
    FrameCache cache = cache_for(2);
    cache.insert(0, frame_of(7), "a.png 100 12");
    EXPECT_TRUE(cache.find(0, "a.png 200 12").empty());  // the file changed
    EXPECT_TRUE(cache.find(0).empty());
    EXPECT_FALSE(cache.find(0, "a.png 100 12").empty());
    cache.insert(0, frame_of(8), "a.png 200 12");
    EXPECT_EQ(cache.find(0, "a.png 200 12").at<cv::Vec3b>(0, 0)[0], 8);
    EXPECT_EQ(cache.size(), 1u);
}

// Only the pixels of a frame the cache has let go of, and that nobody else still holds, are
// handed out to be decoded into: the frames kept and the frames shown are never written over.
TEST(FrameCacheTest, HandsOutForReuseOnlyPixelsNobodyHolds) {
    FrameCache cache = cache_for(2);
    const cv::Mat shown = frame_of(1);  // the image window still shows frame 1
    cache.insert(1, shown);
    cv::Mat second = frame_of(2);
    const uchar* second_pixels = second.data;
    cache.insert(2, second);
    second.release();

    EXPECT_TRUE(cache.make_room(kFrameBytes).empty());  // frame 1 went, but it is still shown
    EXPECT_FALSE(cache.contains(1));
    EXPECT_EQ(shown.at<cv::Vec3b>(0, 0)[0], 1);
    cache.insert(3, frame_of(3));

    const cv::Mat reusable = cache.make_room(kFrameBytes);  // frame 2, which only it held
    EXPECT_EQ(reusable.data, second_pixels);
    EXPECT_FALSE(cache.contains(2));
    EXPECT_EQ(cache.keys_by_recency(), std::vector<int>{3});
    EXPECT_NE(cache.find(3).data, reusable.data);

    EXPECT_TRUE(cache.make_room(kFrameBytes * 4).empty());  // never fits: nothing is dropped
    EXPECT_TRUE(cache.contains(3));
}

}  // namespace
}  // namespace velmora
