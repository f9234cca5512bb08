/*
 * Carries one box through the sequence: track updates it in place, so a lost frame is still scored
 * with whatever the box holds then.
 */
#include "support/tracking_run.h"

namespace velmora::testing {

TrackingRun trackSequence(zent::Tracker& tracker, const SyntheticSequence& sequence,
                          const std::function<void(std::size_t, const cv::Rect2f&)>& eachFrame) {
    TrackingRun run;
    run.started = tracker.initialize(sequence.frames[0], sequence.truth[0]);
    run.lastBox = sequence.truth[0];
    if (!run.started || sequence.frames.size() < 2) return run;
    double overlapSum = 0.0;
    for (std::size_t t = 1; t < sequence.frames.size(); ++t) {
        if (!tracker.track(run.lastBox, sequence.frames[t])) ++run.lost;
        overlapSum += intersectionOverUnion(run.lastBox, sequence.truth[t]);
        if (eachFrame) eachFrame(t, run.lastBox);
    }
    // Frame 0 is the given start and is not scored, so 5 frames average 4 overlaps.
    run.meanOverlap = overlapSum / static_cast<double>(sequence.frames.size() - 1);
    return run;
}

}  // namespace velmora::testing
