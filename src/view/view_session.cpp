#include "view/view_session.h"

#include "media/media_frames.h"
#include "view/track_edit_target.h"

namespace velmora {

ViewSession::ViewSession(Platform& platform) : Desktop(platform) {
    static const TrackEditTarget kTrackTarget;  // holds no state: one serves every session
    editor.set_track_target(&kTrackTarget);
    worker.set_pointer_handler(&editor);
}

ViewSession::~ViewSession() {
    worker.stop_worker();
}

bool ViewSession::read_config(std::vector<std::string>& problems) {
    const bool read = read_program_config(config_file_name, config, problems);
    colors.set_default_color(config.box_draw_color);
    set_frame_memory(media, config.frame_cache_mb);
    return read;
}

}  // namespace velmora
