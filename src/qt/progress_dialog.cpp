/*
 * Draws the progress of a piece of work as a bar and records the user's wish to stop as a flag
 * that the work itself has to poll.
 */
#include "progress_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::qt {

namespace {

constexpr int kBarSteps = 1000;

}  // namespace

ProgressDialog::ProgressDialog(const QString& text, bool cancellable, QWidget* parent)
    : QDialog(parent), bar_(new QProgressBar(this)), cancellable_(cancellable) {
    setWindowTitle("Velmora");
    // No other window, the image window included, takes input while the work runs.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text, this));
    bar_->setRange(0, kBarSteps);
    bar_->setValue(0);
    layout->addWidget(bar_);
    if (cancellable_) {
        auto* cancel = new QPushButton(tr("Cancel"), this);
        // As an auto-default button, Cancel could be pressed by Enter.
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &ProgressDialog::reject);
        layout->addWidget(cancel, 0, Qt::AlignRight);
    }
    setMinimumWidth(260);
}

void ProgressDialog::set_progress(long long done, long long total) {
    if (total <= 0) {
        bar_->setRange(0, 0);
        return;
    }
    // Leaves the busy state that an earlier call without a total may have set.
    bar_->setRange(0, kBarSteps);
    // For 3 of 8 steps this gives 3 * 1000 / 8 = 375; the clamp keeps the result within the bar's
    // range.
    bar_->setValue(static_cast<int>(std::clamp(done, 0LL, total) * kBarSteps / total));
}

void ProgressDialog::reject() {
    if (!cancellable_) return;
    canceled_ = true;
    hide();
}

}  // namespace velmora::qt
