#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace velmora {

struct Desktop;

// Messages from a thread that must never wait for the user (the edit journal's writer), held
// until the UI thread or the view worker shows them at its next refresh. A text is said once
// until forget_said(): a disk that stays full is reported once, not at every edit.
class PendingNotices {
  public:
    // From any thread; holds the lock only to store the text.
    void post(std::string text);
    // The texts posted since the last call, oldest first.
    std::vector<std::string> take();
    // Texts said before may be said again (other media were opened).
    void forget_said();

  private:
    std::mutex mutex_;
    std::vector<std::string> pending_;
    std::set<std::string> said_;
};

// Shows each pending notice in a message box. From the UI thread or the view worker.
void show_pending_notices(Desktop& desktop);

}  // namespace velmora
