#pragma once

#include <QElapsedTimer>

#include <string>

#include "platform/platform.h"
#include "progress_dialog.h"

namespace velmora::qt {

class ProgressGate;

// Progress of work on the UI thread in a progress box that comes up once the work took a
// moment, and only while the gate lets it.
class QtProgress : public Progress {
  public:
    QtProgress(ProgressGate& gate, QWidget* parent, const std::string& text, long long total,
               bool cancellable);
    ~QtProgress() override;
    QtProgress(const QtProgress&) = delete;
    QtProgress& operator=(const QtProgress&) = delete;

    bool update(long long done) override;

  private:
    ProgressGate& gate_;
    long long total_;
    ProgressDialog dialog_;
    QElapsedTimer started_;
};

}  // namespace velmora::qt
