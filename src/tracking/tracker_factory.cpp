/*
 * Maps a tracker type number to a newly allocated tracker owned by the caller, who must expect
 * null for unknown numbers.
 */
#include "tracking/tracker_factory.h"

#include "tracking/lk/lk_tracker.h"
#include "tracking/sskcf/sskcf_vot16.h"

namespace velmora {

std::unique_ptr<zent::Tracker> make_tracker(int tracker_type) {
    switch (tracker_type) {
        case kRobustTracker:
            return std::make_unique<SSKCF_vot16>();
        case kAccurateTracker:
            return std::make_unique<LKTracker>();
        default:
            return nullptr;
    }
}

}  // namespace velmora
