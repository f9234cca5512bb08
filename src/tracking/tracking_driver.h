#pragma once

#include "tracking/tracker_call.h"

namespace velmora {

class TrackerPool;
struct ViewSession;

// Next & Predict, run by the view worker: carries the boxes to track on the current frame (the
// boxes of the selected trajectories covering it, else the new boxes) to the next frame with the
// trackers of `pool`, then shows the next frame with the carried boxes
// highlighted. Does nothing without a next frame or while another command, a dialog, a frame
// jump or interpolation holds the workspace.
void next_and_predict(ViewSession& ws, TrackerPool& pool,
                      TrackingExecution execution = TrackingExecution::kParallel);

}  // namespace velmora
