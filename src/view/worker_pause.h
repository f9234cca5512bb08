#pragma once

#include "view/view_worker.h"

namespace velmora {

// Keeps the view worker stopped while it lives, so that a command on the UI thread has the
// capture, the current image and the ground truth to itself; a worker that was running
// starts again afterwards. Requests posted meanwhile wait for it.
class WorkerPause {
  public:
    explicit WorkerPause(ViewWorker& worker) : worker_(worker), was_running_(worker.running()) {
        worker_.stop_worker();
    }
    ~WorkerPause() {
        if (was_running_) worker_.start_worker();
    }
    WorkerPause(const WorkerPause&) = delete;
    WorkerPause& operator=(const WorkerPause&) = delete;

  private:
    ViewWorker& worker_;
    bool was_running_;
};

}  // namespace velmora
