#include "gtcmd/gt_command_setup.h"

#include "app/workspace.h"

namespace velmora {

bool gt_files_busy(const Workspace& ws) {
    return ws.busy.label_dialog_open || ws.busy.tracking_busy || ws.busy.busy_gt ||
           ws.busy.busy_export;
}

std::optional<GtCommandSetup> start_gt_command(const Workspace& ws, bool loading) {
    if (!ws.media.open) return std::nullopt;
    const int format_index = ws.options.format_index;
    const GtFormat* format = ws.gt_io.format_at(format_index);
    if (format == nullptr) return std::nullopt;
    // A result here means the format does not fit, so the command ends.
    if (ws.gt_io.validate_format(*format, ws.media.kind, loading)) return std::nullopt;
    const int type = ws.options.file_type;
    if (type < 0 || type >= kGtFileTypeCount) return std::nullopt;
    return GtCommandSetup{format_index, static_cast<GtFileType>(type), format};
}

GtBusyScope::GtBusyScope(Workspace& ws, std::atomic<bool>& flag, const std::string& progress_text,
                         long long total_steps)
    : ws_(ws), flag_(flag), pause_(ws.worker) {
    flag_ = true;
    ws_.gt_io.hold_messages(&held_);
    ws_.platform.set_wait_cursor(true);
    progress_ = ws_.platform.begin_progress(progress_text, total_steps, false);
}

GtBusyScope::~GtBusyScope() {
    progress_.reset();
    ws_.platform.set_wait_cursor(false);
    flag_ = false;
    ws_.gt_io.hold_messages(nullptr);
    // Holding must have ended by now, or these reports would be held again. The worker stays
    // paused until they are done, since pause_ is destroyed after this body. "%s" keeps percent
    // signs in a message literal.
    for (const std::string& message : held_)
        ws_.gt_io.report_gt_error("%s", message.c_str());
}

}  // namespace velmora
