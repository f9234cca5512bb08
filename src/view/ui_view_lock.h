#pragma once

#include <mutex>

namespace velmora {

struct ViewSession;

// The view lock for a panel command on the UI thread that changes what the view worker reads
// while it handles pointer events. The worker may hold the lock while it waits for the UI
// thread (a label dialog of a gesture), so instead of blocking, the UI thread serves its
// pending work until the lock is free.
std::unique_lock<std::recursive_mutex> lock_view_on_ui_thread(ViewSession& ws);

// Whether any frame has a box, asked on the UI thread while the worker may be editing.
bool sequence_has_boxes(ViewSession& ws);

}  // namespace velmora
