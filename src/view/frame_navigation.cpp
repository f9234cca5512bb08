#include "view/frame_navigation.h"

#include <algorithm>
#include <cstdio>

#include "media/media_frames.h"
#include "platform/control_id.h"
#include "platform/key_codes.h"
#include "platform/message_box.h"
#include "platform/pending_notices.h"
#include "view/frame_drawing.h"
#include "view/image_window_setup.h"
#include "view/view_session.h"

namespace velmora {

namespace {

bool window_present(ViewSession& ws) {
    if (ws.media.window_found && ws.platform.image_window().exists()) return true;
    ws.media.window_found = false;
    return false;
}

// Reads the pixels of `frame`, which nobody may write into; an unreadable image is reported.
bool read_frame(ViewSession& ws, int frame, cv::Mat& image) {
    MediaSession& media = ws.media;
    if (read_shown_frame(media, frame, image)) return true;
    if (media.kind == MediaKind::Video) return false;
    message_box(ws, "fail to open %s", media.image_names[frame].c_str());
    ws.panel.set_focus(kFrameSlider);
    return false;
}

// Makes `image` the current frame `frame`. On the UI thread only while the worker is paused.
void install_frame(ViewSession& ws, int frame, const cv::Mat& image) {
    MediaSession& media = ws.media;
    {
        std::lock_guard lock(ws.worker.view_lock());
        media.spare_frame = media.current_image;
        media.current_image = image;
        ws.view.stepped_back = frame < media.current_frame;
        media.current_frame = frame;
        if (media.kind != MediaKind::Video &&
            (image.cols != media.image_width || image.rows != media.image_height)) {
            media.image_width = image.cols;
            media.image_height = image.rows;
            ws.view.scroll_x = 0;
            ws.view.scroll_y = 0;
        }
        FrameGt& gt = ws.document.bookkeeping()[frame];
        if (media.kind != MediaKind::Video) {
            gt.width = image.cols;
            gt.height = image.rows;
            gt.depth = image.channels();
        }
        gt.resolve_normalized();
        gt.clear_new_flags();
    }
    ws.platform.image_window().set_title(frame_title(ws.media, ws.document.sequence(), frame));
}

// Reads and installs `frame`; false when the window is gone or the frame cannot be read.
bool replace_current_frame(ViewSession& ws, int frame) {
    if (!window_present(ws)) return false;
    cv::Mat image;
    if (!read_frame(ws, frame, image)) return false;
    install_frame(ws, frame, image);
    return true;
}

void show_frame_number(ViewSession& ws) {
    ws.panel.set_text(kFrameNumber, std::to_string(ws.media.current_frame));
}

void recreate_closed_window(ViewSession& ws) {
    MediaSession& media = ws.media;
    if (media.current_image.empty() || media.window_name.empty()) {
        media.window_found = false;
        return;
    }
    ws.view.zoom = 1;
    ws.view.scroll_x = 0;
    ws.view.scroll_y = 0;
    ws.interaction.scroll_drag_active = false;
    ws.interaction.box_drag_active = false;
    create_image_window(ws);
    ws.platform.image_window().show_behind_panel();
    attach_image_window(ws);
    ws.panel.set_focus(kFrameSlider);
}

}  // namespace

void load_frame(ViewSession& ws, int frame, bool skip_if_current) {
    const MediaSession& media = ws.media;
    if (!media.open || frame < 0 || frame >= media.frame_count) return;
    if (skip_if_current && frame == media.current_frame) return;
    if (!replace_current_frame(ws, frame)) return;
    {
        // The key handlers of the UI thread draw too, with this lock held.
        std::lock_guard lock(ws.worker.view_lock());
        draw_frame(ws, frame, false);
    }
    show_frame_number(ws);
}

bool advance_frame(ViewSession& ws) {
    const MediaSession& media = ws.media;
    if (!media.open || media.current_frame >= media.frame_count - 1) return false;
    if (!replace_current_frame(ws, media.current_frame + 1)) return false;
    show_frame_number(ws);
    return true;
}

std::string frame_title(const MediaSession& media, const GtSequence& sequence, int frame) {
    const bool dirty = sequence.contains(frame) && sequence[frame].dirty();
    if (media.kind == MediaKind::Video) {
        char number[32];
        std::snprintf(number, sizeof number, dirty ? " (%08d*)" : " (%08d)", frame);
        return media.file_name + number;
    }
    const std::string& name = frame >= 0 && frame < static_cast<int>(media.image_names.size())
                                  ? media.image_names[frame]
                                  : std::string();
    return media.window_name + "/" + name + (dirty ? "*" : "");
}

void refresh_history_buttons(ViewSession& ws) {
    const bool open = ws.media.open;
    ws.panel.set_enabled(kGtSave, open && ws.document.unsaved());
    ws.panel.set_enabled(kUndo, open && ws.document.can_undo());
    ws.panel.set_enabled(kRedo, open && ws.document.can_redo());
}

void refresh_title(ViewSession& ws) {
    show_pending_notices(ws);
    const int frame = ws.media.current_frame;
    refresh_history_buttons(ws);
    if (!ws.media.open || !ws.document.sequence().contains(frame)) return;
    ws.platform.image_window().set_title(frame_title(ws.media, ws.document.sequence(), frame));
}

void slider_moved(ViewSession& ws, int position) {
    if (position == ws.media.current_frame) return;
    if (ws.media.open && !ws.platform.image_window().exists()) recreate_closed_window(ws);
    ws.worker.post_display(position);
}

std::optional<int> slider_position_for_key(const ControlState& slider, int key_code) {
    const int position = slider.slider_position;
    int target = position;
    switch (key_code) {
        case keys::kLeft:
        case keys::kUp:
            target = position - 1;
            break;
        case keys::kRight:
        case keys::kDown:
            target = position + 1;
            break;
        case keys::kPageUp:
            target = position - slider.slider_page;
            break;
        case keys::kPageDown:
            target = position + slider.slider_page;
            break;
        case keys::kHome:
            target = slider.slider_min;
            break;
        case keys::kEnd:
            target = slider.slider_max;
            break;
        default:
            return std::nullopt;
    }
    return std::clamp(target, slider.slider_min, std::max(slider.slider_min, slider.slider_max));
}

}  // namespace velmora
