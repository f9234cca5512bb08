#include "qt_progress.h"

#include <QCoreApplication>

#include "progress_gate.h"

namespace velmora::qt {

namespace {

// Work done sooner shows no progress box at all.
constexpr qint64 kShowAfterMilliseconds = 300;

}  // namespace

QtProgress::QtProgress(ProgressGate& gate, QWidget* parent, const std::string& text,
                       long long total, bool cancellable)
    : gate_(gate), total_(total), dialog_(QString::fromStdString(text), cancellable, parent) {
    dialog_.set_progress(0, total_);
    gate_.enroll(dialog_);
    started_.start();
}

QtProgress::~QtProgress() {
    gate_.withdraw(dialog_);
}

bool QtProgress::update(long long done) {
    dialog_.set_progress(done, total_);
    if (!dialog_.isVisible() && !dialog_.was_canceled() && gate_.progress_may_show() &&
        started_.elapsed() >= kShowAfterMilliseconds) {
        dialog_.show();
    }
    // Until the box shows (and its modality holds the other windows) user input waits.
    QCoreApplication::processEvents(dialog_.isVisible() ? QEventLoop::AllEvents
                                                        : QEventLoop::ExcludeUserInputEvents);
    return !dialog_.was_canceled();
}

}  // namespace velmora::qt
