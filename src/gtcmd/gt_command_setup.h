#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gt/gt_file_type.h"
#include "gt/gt_format.h"
#include "platform/platform.h"
#include "view/worker_pause.h"

namespace velmora {

struct Workspace;

// What a ground-truth command works with once its common checks passed: the panel's current
// format and file kind.
struct GtCommandSetup {
    int format_index = -1;
    GtFileType file_type = GtFileType::XmlSeparate;
    const GtFormat* format = nullptr;

    bool separate() const { return is_separate(file_type); }
    bool xml() const { return is_xml(file_type); }
};

// True while something else holds the ground truth: a label dialog of a gesture, a tracking
// pass, or another ground-truth command or export. The file commands then do nothing.
bool gt_files_busy(const Workspace& ws);

// The common start of the file commands: no value without media or with no current format,
// or after validate_format reported why the format does not fit the media.
std::optional<GtCommandSetup> start_gt_command(const Workspace& ws, bool loading);

// Sets a busy flag, pauses the view worker and shows the wait cursor for its lifetime, and a
// progress indicator for work counted in steps (0: not known). The readers' and writers'
// messages wait until the indicator is gone: a message under a progress box could not be
// answered.
class GtBusyScope {
  public:
    GtBusyScope(Workspace& ws, std::atomic<bool>& flag, const std::string& progress_text,
                long long total_steps);
    ~GtBusyScope();
    GtBusyScope(const GtBusyScope&) = delete;
    GtBusyScope& operator=(const GtBusyScope&) = delete;

    // Reports `done` steps; keeps the window responsive.
    void progress(long long done) { progress_->update(done); }

    // The messages held back so far; a command may take them to sum them up itself.
    const std::vector<std::string>& held_messages() const { return held_; }
    std::vector<std::string> take_held_messages() { return std::exchange(held_, {}); }

  private:
    Workspace& ws_;
    std::atomic<bool>& flag_;
    WorkerPause pause_;
    std::vector<std::string> held_;
    std::unique_ptr<Progress> progress_;
};

}  // namespace velmora
