#pragma once

#include <functional>

namespace velmora::qt {

// Runs `work` on the UI thread and returns when it is done. Called on the UI thread it
// runs at once; from another thread it waits while the UI thread runs it.
void run_on_ui_thread(const std::function<void()>& work);

// Queues `work` for the UI thread without waiting.
void post_to_ui_thread(std::function<void()> work);

}  // namespace velmora::qt
