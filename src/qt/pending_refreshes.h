#pragma once

#include <mutex>
#include <set>

namespace velmora::qt {

// Controls waiting for their refresh on the UI thread. A control changed again before its
// refresh ran waits only once: the refresh reads the newest state, so a burst of changes
// (a combo filled item by item) costs one refresh. Any thread may add; the UI thread takes.
class PendingRefreshes {
  public:
    // True when `id` was not waiting yet (the caller then posts its refresh).
    bool add(int id) {
        std::lock_guard lock(mutex_);
        return ids_.insert(id).second;
    }
    // Called just before the refresh reads the state: a later change waits anew.
    void take(int id) {
        std::lock_guard lock(mutex_);
        ids_.erase(id);
    }

  private:
    std::mutex mutex_;
    std::set<int> ids_;
};

}  // namespace velmora::qt
