#pragma once

#include <atomic>

namespace velmora {

// What the UI thread and the view worker tell each other they are busy with: single flags set
// by one thread and polled by the other, so that neither starts work the other's makes
// meaningless.
struct BusyState {
    std::atomic<bool> modal_open{false};         // a message box or file dialog is shown
    std::atomic<bool> displaying{false};         // the worker loads a requested frame
    std::atomic<bool> label_dialog_open{false};  // a label dialog of a gesture is shown
    std::atomic<bool> tracking_busy{false};      // a tracking pass runs
    std::atomic<bool> busy_gt{false};      // a ground-truth load, clear, renumber or crop runs
    std::atomic<bool> busy_export{false};  // a save or export runs

    // Whether any of them is set: work that a tracking pass, a crop or reading ahead must
    // not start beside.
    bool any() const {
        return modal_open || displaying || label_dialog_open || tracking_busy || busy_gt ||
               busy_export;
    }
};

// Sets a busy flag for its own lifetime.
class BusyFlag {
  public:
    explicit BusyFlag(std::atomic<bool>& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

  private:
    std::atomic<bool>& flag_;
};

}  // namespace velmora
