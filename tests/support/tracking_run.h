#pragma once

#include <cstddef>
#include <functional>

#include <opencv2/core/types.hpp>

#include "support/synthetic_sequence.h"
#include "zent/tracker.h"

namespace velmora::testing {

// How a tracker followed a generated sequence.
struct TrackingRun {
    bool started = false;      // initialize on the first frame's truth succeeded
    int lost = 0;              // frames on which track returned false
    double meanOverlap = 0.0;  // intersection over union with the truth, frames 1 onwards
    cv::Rect2f lastBox;
};

// Starts `tracker` on the first frame's truth and tracks every later frame through the timed
// calls. `eachFrame(t, box)` sees the box after frame t: what track left in it, which is the
// previous box where a tracker writes nothing.
TrackingRun trackSequence(
    zent::Tracker& tracker, const SyntheticSequence& sequence,
    const std::function<void(std::size_t, const cv::Rect2f&)>& eachFrame = {});

}  // namespace velmora::testing
