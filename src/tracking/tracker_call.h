#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include "zent/tracker.h"

namespace velmora {

// How the tracker calls of one pass run. All give the same results.
enum class TrackingExecution {
    kParallel,    // different trackers on all cores at once
    kSequential,  // one call after the other, in list order; OpenCV may spread a call's own loops
    kOneCore,     // one call after the other with OpenCV's loops kept on the calling thread: the
                  // reference a parallel pass's speed-up is measured against
};

enum class TrackerCallKind { kInitialize, kTrack };

// One call of a pass on one tracker of the pool.
struct TrackerCall {
    zent::Tracker* tracker = nullptr;  // none: the call fails without running
    cv::Rect2f box;                    // initialize: the object's box; track: the result
    bool succeeded = false;
};

// Makes every call of `calls` on `image`. Calls on the same tracker run in list order on one
// thread, so a tracker asked twice sees its calls in the order of the list in both executions.
// A call that throws counts as failed (an initialize that throws leaves its tracker stopped).
void run_tracker_calls(std::vector<TrackerCall>& calls, TrackerCallKind kind, const cv::Mat& image,
                       TrackingExecution execution);

}  // namespace velmora
