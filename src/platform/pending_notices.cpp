#include "platform/pending_notices.h"

#include <utility>

#include "platform/desktop.h"
#include "platform/message_box.h"

namespace velmora {

void PendingNotices::post(std::string text) {
    std::lock_guard lock(mutex_);
    if (!said_.insert(text).second) return;
    pending_.push_back(std::move(text));
}

std::vector<std::string> PendingNotices::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, {});
}

void PendingNotices::forget_said() {
    std::lock_guard lock(mutex_);
    said_.clear();
}

void show_pending_notices(Desktop& desktop) {
    for (const std::string& text : desktop.notices.take())
        message_box(desktop, "%s", text.c_str());
}

}  // namespace velmora
