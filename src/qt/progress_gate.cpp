#include "progress_gate.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace velmora::qt {

void ProgressGate::run_dialog(const std::function<void()>& dialog) {
    for (QWidget* progress : progress_)
        progress->hide();
    ++dialogs_up_;
    // The work that asks has the wait cursor up; the answer is given with the pointer.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialog();
    QApplication::restoreOverrideCursor();
    --dialogs_up_;
}

void ProgressGate::enroll(QWidget& progress) {
    progress_.push_back(&progress);
}

void ProgressGate::withdraw(QWidget& progress) {
    progress_.erase(std::remove(progress_.begin(), progress_.end(), &progress), progress_.end());
}

}  // namespace velmora::qt
