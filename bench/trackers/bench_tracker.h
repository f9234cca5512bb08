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

}  // namespace velmora::bench
