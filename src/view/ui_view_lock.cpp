#include "view/ui_view_lock.h"

#include <chrono>
#include <thread>

#include "view/view_session.h"

namespace velmora {

std::unique_lock<std::recursive_mutex> lock_view_on_ui_thread(ViewSession& ws) {
    constexpr std::chrono::milliseconds kRetryWait{1};
    std::unique_lock lock(ws.worker.view_lock(), std::try_to_lock);
    while (!lock.owns_lock()) {
        ws.platform.serve_pending_ui_work();
        std::this_thread::sleep_for(kRetryWait);
        lock.try_lock();
    }
    return lock;
}

bool sequence_has_boxes(ViewSession& ws) {
    const auto lock = lock_view_on_ui_thread(ws);
    return ws.document.sequence().any_box();
}

}  // namespace velmora
