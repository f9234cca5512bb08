#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

#include "tracking/tracker_call.h"

namespace velmora {

class LKTracker;

// While alive, the LK trackers among `calls` take one prepared frame of `image` per recipe,
// made here once, instead of each converting the image and building its pyramid itself.
// Preparing before the calls run also lets OpenCV spread that work over all cores.
class SharedLkFrames {
  public:
    SharedLkFrames(const std::vector<TrackerCall>& calls, const cv::Mat& image);
    // Withdraws the frames no call took (a tracker that was not started never takes one).
    ~SharedLkFrames();
    SharedLkFrames(const SharedLkFrames&) = delete;
    SharedLkFrames& operator=(const SharedLkFrames&) = delete;

  private:
    std::vector<LKTracker*> trackers_;
};

}  // namespace velmora
