#include "export/image_export.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "export/export_frames.h"
#include "media/media_io.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "platform/modal_picker.h"
#include "view/view_session.h"

namespace velmora {

namespace {

bool same_folder(const std::string& a, const std::string& b) {
    std::error_code error;
    // With an error code the call does not throw: a path that cannot be examined counts as a
    // different folder.
    return std::filesystem::equivalent(a, b, error);
}

// Exporting images into their own folder replaces the sources; the user confirms it first.
bool sources_may_be_replaced(ViewSession& ws, const std::string& folder) {
    if (ws.media.kind == MediaKind::Video || !same_folder(folder, ws.media.media_folder)) {
        return true;
    }
    ws.busy.modal_open = true;
    const bool replace = ws.platform.ask_ok_cancel(
        "The chosen folder is the media folder: its images will be overwritten. Continue?");
    ws.busy.modal_open = false;
    return replace;
}

}  // namespace

std::string exported_frame_name(int frame, const std::string& image_format) {
    // Large enough for any int: a sign, ten digits, the dot and the terminating zero take 13
    // characters.
    char number[16];
    std::snprintf(number, sizeof number, "%08d.", frame);
    return number + image_format;
}

void save_as_images(ViewSession& ws, const std::string& gt_folder) {
    if (!begin_export_command(ws)) return;
    const std::optional<std::string> chosen =
        ask_folder(ws, "as Images", export_folder(ws, gt_folder));
    if (!chosen || !sources_may_be_replaced(ws, *chosen)) {
        ws.panel.set_focus(kFrameSlider);
        return;
    }
    const std::string folder = ensure_trailing_separator(*chosen);
    const MediaSession& media = ws.media;
    const std::string format = ws.config.export_image_format;
    int written = 0;
    const ExportWalk walk =
        export_frames(ws, "Exporting images...", [&](int frame, cv::Mat& image) {
            // A failed image write costs that image; a failed video frame ends the export.
            if (media.kind != MediaKind::Video) {
                written += write_image(folder + media.image_names[frame], image) ? 1 : 0;
                return true;
            }
            const std::string path = folder + exported_frame_name(frame, format);
            if (write_image(path, image)) {
                ++written;
                return true;
            }
            message_box(ws, "Save failed: cannot write %s", path.c_str());
            return false;
        });
    show_export_outcome(ws, walk, written, folder);
    ws.panel.set_focus(kFrameSlider);
}

}  // namespace velmora
