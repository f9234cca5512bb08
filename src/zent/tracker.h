#pragma once

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

namespace zent {

// A single-object tracker: started on one image with one box, then asked frame by frame
// where the object went. Callers use only the timed initialize() and track().
class Tracker {
  public:
    Tracker() = default;
    virtual ~Tracker() = default;
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    // Copies a tracker-specific parameter block; null keeps the defaults.
    virtual void setParams(const void* params);

    // Starts tracking the object inside `box` (pixels of `image`); false when it cannot.
    bool initialize(const cv::Mat& image, const cv::Rect_<float>& box);
    // Finds the object in the next image and writes its rectangle into `box`. False when
    // the object is lost, or at once (without tracking) when the last initialize failed.
    bool track(cv::Rect_<float>& box, const cv::Mat& image);

    // Calls per second of the last timed call, 0 before any.
    double fps = 0.0;
    // Result of the last initialize.
    bool initialized = false;

  protected:
    virtual bool init(const cv::Mat& image, const cv::Rect_<float>& box) = 0;
    // Trackers keep the object's state themselves and do not read `box` on entry.
    virtual bool update(const cv::Mat& image, cv::Rect_<float>& box) = 0;
};

}  // namespace zent
