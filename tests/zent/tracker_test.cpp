/*
 * Checks when the base tracker lets a call through to its two virtual hooks, using a fake that
 * counts calls and returns scripted results. The public initialize() leads to init() and track()
 * to update(), and track() must not reach update() until an initialize() has succeeded.
 */
#include <gtest/gtest.h>

#include "zent/tracker.h"

namespace {

// Records the calls the base makes and answers with scripted results.
class CountingTracker : public zent::Tracker {
  public:
    bool init_result = true;
    bool update_result = true;
    int init_calls = 0;
    int update_calls = 0;

  protected:
    bool init(const cv::Mat&, const cv::Rect_<float>&) override {
        ++init_calls;
        return init_result;
    }
    bool update(const cv::Mat&, cv::Rect_<float>& box) override {
        ++update_calls;
        // Shifts the box even when failure is scripted, so a test can see that update() worked on
        // the caller's box: x goes from 1 to 2.
        box.x += 1;
        return update_result;
    }
};

TEST(TrackerTest, TrackBeforeInitializeDoesNothing) {
    CountingTracker tracker;
    cv::Rect_<float> box(1, 2, 3, 4);
    EXPECT_FALSE(tracker.track(box, cv::Mat()));
    EXPECT_EQ(tracker.update_calls, 0);
    EXPECT_EQ(tracker.fps, 0.0);
    EXPECT_FALSE(tracker.initialized);
}

TEST(TrackerTest, AFailedInitializeStopsTrackingUntilTheNextSuccess) {
    CountingTracker tracker;
    cv::Rect_<float> box(1, 2, 3, 4);
    tracker.init_result = false;
    EXPECT_FALSE(tracker.initialize(cv::Mat(), box));
    EXPECT_FALSE(tracker.initialized);
    EXPECT_FALSE(tracker.track(box, cv::Mat()));
    EXPECT_EQ(tracker.update_calls, 0);

    tracker.init_result = true;
    EXPECT_TRUE(tracker.initialize(cv::Mat(), box));
    tracker.update_result = false;
    EXPECT_FALSE(tracker.track(box, cv::Mat()));
    EXPECT_EQ(tracker.update_calls, 1);
    EXPECT_EQ(box.x, 2.0f);
    // Reaching update() is enough to set fps, even though that update reported failure.
    EXPECT_GT(tracker.fps, 0.0);
}

}  // namespace
