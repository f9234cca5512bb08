#include "app/workspace.h"

#include <mutex>

#include "app/panel_controls.h"
#include "tracking/tracking_driver.h"
#include "view/track_edit_target.h"

namespace velmora {

Workspace::Workspace(Platform& platform) : platform(platform) {
    add_panel_controls(panel);
    static const TrackEditTarget kTrackTarget;  // holds no state: one serves every workspace
    editor.set_track_target(&kTrackTarget);
    worker.set_pointer_handler(&editor);
    worker.set_tracking_pass([this] { next_and_predict(*this); });
}

bool Workspace::read_config(std::vector<std::string>& problems) {
    const bool read = read_program_config(config_file_name, config, problems);
    colors.set_default_color(config.box_draw_color);
    return read;
}

void Workspace::clear_trackers() {
    // Called on the user-interface thread, which must never wait for the view.
    const std::unique_lock lock(worker.view_lock(), std::try_to_lock);
    if (!lock) {
        trackers_stale = true;
        return;
    }
    trackers_stale = false;
    for (auto& tracker : trackers)
        tracker.reset();
    last_tracked_frame = -1;
}

}  // namespace velmora
