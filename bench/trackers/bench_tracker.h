#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

namespace velmora::bench {

// One tracker under measurement, ours or a reference, behind the same two calls.
class BenchTracker {
  public:
    virtual ~BenchTracker() = default;
    virtual bool start(const cv::Mat& image, const cv::Rect_<float>& box) = 0;
    // Writes the new box; false when the tracker lost the object.
    virtual bool next(const cv::Mat& image, cv::Rect_<float>& box) = 0;
};

// A named way to make a fresh tracker; the name prefixes its RESULT lines.
struct TrackerEntry {
    std::string name;
    std::function<std::unique_ptr<BenchTracker>()> make;
};

// Every tracker the benchmark compares: ours first, then OpenCV contrib references.
const std::vector<TrackerEntry>& benchTrackers();

// What one tracker did over a clip: its box after every frame (the start box on frame 0), what
// it reported there (the start's result on frame 0), and the time its calls took.
struct TrackerRun {
    std::vector<cv::Rect_<float>> boxes;
    std::vector<bool> reported;
    int calls = 0;
    double seconds = 0.0;
};

// Runs a fresh tracker of `entry` over `frames`, started on the first one with `start`. A lost
// object keeps its last box, as the program does. Only the tracker's calls are timed.
TrackerRun runTracker(const TrackerEntry& entry, const std::vector<cv::Mat>& frames,
                      const cv::Rect_<float>& start);

}  // namespace velmora::bench
