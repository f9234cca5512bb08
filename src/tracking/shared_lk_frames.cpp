/*
 * Picks the LK trackers out of a batch of calls and hands each a frame prepared for its recipe, so
 * recipes A, B, A cost two preparations. The raw pointers kept for the withdrawal at destruction
 * require the trackers to outlive this object.
 */
#include "tracking/shared_lk_frames.h"

#include <exception>
#include <utility>

#include "tracking/lk/lk_tracker.h"

namespace velmora {

SharedLkFrames::SharedLkFrames(const std::vector<TrackerCall>& calls, const cv::Mat& image) {
    if (image.empty()) return;
    std::vector<LkFramePtr> made;
    for (const TrackerCall& call : calls) {
        auto* tracker = dynamic_cast<LKTracker*>(call.tracker);
        if (!tracker) continue;
        const LkFrameRecipe recipe = recipeOf(tracker->params());
        LkFramePtr frame;
        for (const LkFramePtr& candidate : made)
            if (candidate->recipe == recipe) frame = candidate;
        if (!frame) {
            // An image the trackers cannot use fails in each call on its own, as without sharing.
            try {
                frame = makeLkFrame(image, tracker->params());
            } catch (const std::exception&) {
                continue;
            }
            made.push_back(frame);
        }
        // Only trackers that were handed a frame are recorded, so the destructor leaves the others
        // untouched.
        tracker->usePreparedFrame(std::move(frame));
        trackers_.push_back(tracker);
    }
}

SharedLkFrames::~SharedLkFrames() {
    for (LKTracker* tracker : trackers_)
        tracker->usePreparedFrame(nullptr);
}

}  // namespace velmora
