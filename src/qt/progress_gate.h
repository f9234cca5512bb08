#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace velmora::qt {

// Keeps progress boxes out of the way of the dialogs the user must answer: while a message,
// question, picker or label dialog of the platform is up no progress box shows, and one that
// is up is hidden before such a dialog appears. A progress box is modal; over a message it
// would take every key and click the message waits for. UI thread only.
class ProgressGate {
  public:
    // Runs `dialog`, which shows a modal dialog and returns once the user answered it.
    void run_dialog(const std::function<void()>& dialog);
    // Whether a progress box may show now.
    bool progress_may_show() const { return dialogs_up_ == 0; }

    void enroll(QWidget& progress);
    void withdraw(QWidget& progress);

  private:
    int dialogs_up_ = 0;
    std::vector<QWidget*> progress_;
};

}  // namespace velmora::qt
