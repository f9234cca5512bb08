#include "tracking/tracker_pool.h"

namespace velmora {

void TrackerPool::clear(std::recursive_mutex& view_lock) {
    const std::unique_lock lock(view_lock, std::try_to_lock);
    if (!lock) {
        stale_ = true;
        return;
    }
    clear_now();
}

void TrackerPool::clear_if_stale() {
    if (stale_) clear_now();
}

void TrackerPool::clear_now() {
    stale_ = false;
    for (auto& tracker : slots_)
        tracker.reset();
    last_tracked_frame = -1;
}

}  // namespace velmora
