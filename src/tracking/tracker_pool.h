#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "zent/tracker.h"

namespace velmora {

// The trackers of Next & Predict: one slot per tracked box, each owning the tracker bound to
// it, and the frame the last pass carried boxes to. The view worker uses them under the view
// lock during a pass; the UI thread only clears them.
class TrackerPool {
  public:
    static constexpr int kSlots = 100;
    using Slots = std::array<std::unique_ptr<zent::Tracker>, kSlots>;

    std::unique_ptr<zent::Tracker>& operator[](int slot) { return slots_[slot]; }
    const std::unique_ptr<zent::Tracker>& operator[](int slot) const { return slots_[slot]; }
    Slots::const_iterator begin() const { return slots_.begin(); }
    Slots::const_iterator end() const { return slots_.end(); }

    // Deletes every tracker; the next pass starts afresh. Called on the UI thread, which never
    // waits for `view_lock`: while the view worker holds it a pass may be using the trackers,
    // and the next pass deletes them before it starts.
    void clear(std::recursive_mutex& view_lock);
    // Deletes the trackers a clear left to the next pass; the caller holds the view lock.
    void clear_if_stale();

    int last_tracked_frame = -1;

  private:
    void clear_now();

    Slots slots_;
    std::atomic<bool> stale_{false};
};

}  // namespace velmora
