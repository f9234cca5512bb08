#pragma once

#include <cstdint>

#include <opencv2/core/utility.hpp>

namespace velmora::bench {

// Accuracy and speed of one tracker over some scored frames; scores of several clips add up.
struct TrackerScore {
    double iouSum = 0.0;
    int scored = 0;
    int successes = 0;
    int calls = 0;
    double seconds = 0.0;

    void add(const TrackerScore& other) {
        iouSum += other.iouSum;
        scored += other.scored;
        successes += other.successes;
        calls += other.calls;
        seconds += other.seconds;
    }
    double meanIou() const { return scored ? iouSum / scored : 0.0; }
    double success() const { return scored ? static_cast<double>(successes) / scored : 0.0; }
    double fps() const { return seconds > 0.0 ? calls / seconds : 0.0; }
};

inline double secondsOf(int64_t ticks) {
    return static_cast<double>(ticks) / cv::getTickFrequency();
}

}  // namespace velmora::bench
