#include "app/media_open.h"

#include <optional>

#include "annotation/document_edit.h"
#include "app/discard_question.h"
#include "app/media_journal.h"
#include "app/reset_workspace.h"
#include "app/workspace.h"
#include "gtcmd/gt_load.h"
#include "media/image_listing.h"
#include "media/media_frames.h"
#include "media/media_path.h"
#include "media/media_source.h"
#include "media/video_probe.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "platform/modal_picker.h"
#include "view/frame_drawing.h"
#include "view/frame_navigation.h"
#include "view/image_window_setup.h"

namespace velmora {

namespace {

constexpr const char* kMediaFilter =
    "Video/Image Files|*.avi;*.mpg;*.mp2;*.mpeg;*.mpe;*.mpv;*.mkv;*.mp4;*.m4p;*.m4v;*.wmv;*.mov;"
    "*.qt;*.flv;*.swf;*.ogg;*.bmp;*.dib;*.jpeg;*.jpg;*.png;*.tiff;*.tif;*.pbm;*.pgm;*.ppm;*.pxm;"
    "*.pnm;*.hdr;*.pic;*.sr;*.ras|All Files (*.*)|*.*|";

// Buttons that need open media; GT Save, Undo and Redo follow the history instead.
constexpr int kMediaButtons[] = {kGtLoad,       kGtSaveAs, kGtClear, kSaveAsVideo,
                                 kSaveAsImages, kSetBegin, kSetEnd,  kMediaCrop};

void close_previous_media(Workspace& ws) {
    // The worker loads frames from the capture into the workspace, so it has to stop before the
    // reset touches either.
    ws.worker.stop_worker();
    reset_workspace(ws);
    // After a failed open these stay disabled, since `finish_open` is what enables them again.
    for (int id : kMediaButtons)
        ws.panel.set_enabled(id, false);
    refresh_history_buttons(ws);
    ws.panel.set_enabled(kFrameSlider, false);
}

// After a failed open: no media, the slider back at the start and focused.
void end_failed_open(Workspace& ws) {
    ws.panel.set_slider_position(kFrameSlider, 0);
    ws.panel.set_text(kFrameNumber, "0");
    ws.panel.set_focus(kFrameSlider);
}

void set_first_frame_facts(Workspace& ws, const cv::Mat& image) {
    ws.media.image_width = image.cols;
    ws.media.image_height = image.rows;
    // The sequence must already hold a frame, so both image opens resize it before they call this.
    // Only frame 0 gets its size here, because the images of a folder may differ; a video fills in
    // all its frames at once.
    FrameGt& first = ws.document.bookkeeping()[0];
    first.width = image.cols;
    first.height = image.rows;
    first.depth = image.channels();
}

bool open_single_image(Workspace& ws, const MediaPath& path) {
    MediaSession& media = ws.media;
    media.window_name = window_name_for_folder(path.folder_name);
    media.image_names = {path.file_name};
    media.frame_count = 1;
    media.current_frame = 0;
    DocumentReload(ws.document).sequence().resize(1);
    media.current_image = MediaSource::decode_image(media.media_folder + path.file_name);
    if (media.current_image.empty()) {
        message_box(ws, "Failed: can't open %s", path.file_name.c_str());
        return false;
    }
    set_first_frame_facts(ws, media.current_image);
    media.kind = MediaKind::SingleImage;
    return true;
}

bool open_video_file(Workspace& ws, const std::string& full_path, const MediaPath& path) {
    MediaSession& media = ws.media;
    media.window_name = path.file_name;
    const VideoProbe probe = media.source.open_video(full_path);
    if (!probe.opened) {
        message_box(ws, "Failed: can't open %s", path.file_name.c_str());
        return false;
    }
    if (probe.first_frame.empty()) {
        message_box(ws, "Error: Invalid video file (%s)!", path.file_name.c_str());
        return false;
    }
    // The sequence is sized by a count only once the file is known to hold that many frames.
    const std::string length_error = video_length_error(probe.length.length, path.file_name);
    if (!length_error.empty()) {
        message_box(ws, "%s", length_error.c_str());
        return false;
    }
    const int frame_count = probe.length.frames;
    media.current_image = probe.first_frame;
    media.image_width = media.current_image.cols;
    media.image_height = media.current_image.rows;
    media.frame_count = frame_count;
    media.current_frame = 0;
    {
        DocumentReload reload(ws.document);
        reload.sequence().resize(media.frame_count);
        for (FrameGt& frame : reload.sequence().frames) {
            frame.width = media.image_width;
            frame.height = media.image_height;
            frame.depth = media.current_image.channels();
        }
    }
    media.kind = MediaKind::Video;
    return true;
}

// What both opens do once the first frame has been read.
void finish_open(Workspace& ws) {
    MediaSession& media = ws.media;
    set_frame_memory(media, ws.config.frame_cache_mb);
    keep_current_frame(media);
    create_image_window(ws);
    ws.platform.image_window().set_title(frame_title(ws.media, ws.document.sequence(), 0));
    ws.panel.set_text(kFrameNumber, "0");
    media.open = true;
    attach_image_window(ws);
    for (int id : kMediaButtons)
        ws.panel.set_enabled(id, true);
    ws.panel.set_enabled(kFrameSlider, true);
    ws.panel.set_slider_position(kFrameSlider, 0);
    ws.panel.set_slider_range(kFrameSlider, 0, media.frame_count - 1);
    ws.panel.set_slider_page(kFrameSlider, ws.config.pg_step_size);
    ws.panel.set_focus(kFrameSlider);
    if (!ws.config.auto_gt_load || !auto_load_gt(ws)) show_image(ws, ws.media.current_image);
    open_media_journal(ws);
    ws.worker.start_worker();
}

}  // namespace

void open_video(Workspace& ws) {
    const std::optional<std::string> chosen =
        ask_open_file(ws, {"Open Video", ws.config.media_path_root, "", kMediaFilter});
    // The question about unsaved work comes only after a path was chosen. Nothing has been changed
    // so far, so leaving here keeps the previous media open.
    if (!chosen || !may_discard_unsaved(ws)) {
        ws.panel.set_focus(kFrameSlider);
        return;
    }
    close_previous_media(ws);
    const MediaPath path = split_media_path(*chosen);
    ws.media.media_folder = ensure_trailing_separator(path.folder);
    ws.media.folder_name = path.folder_name;
    ws.media.file_name = path.file_name;
    ws.media.base_name = path.base_name;
    ws.media.extension = path.extension;
    // The extension alone decides: a file without a listed image extension is tried as a video.
    const bool opened =
        is_image_file(*chosen) ? open_single_image(ws, path) : open_video_file(ws, *chosen, path);
    if (!opened) {
        // The attempt has already filled in names and perhaps the capture and the sequence, so the
        // workspace is emptied a second time.
        reset_workspace(ws);
        end_failed_open(ws);
        return;
    }
    finish_open(ws);
}

void open_image_folder(Workspace& ws) {
    const std::optional<std::string> chosen =
        ask_folder(ws, "Open Image Folder", ws.config.media_path_root);
    if (!chosen || !may_discard_unsaved(ws)) {
        ws.panel.set_focus(kFrameSlider);
        return;
    }
    close_previous_media(ws);
    MediaSession& media = ws.media;
    media.media_folder = ensure_trailing_separator(*chosen);
    media.folder_name = picked_folder_name(*chosen);
    media.window_name = window_name_for_folder(media.folder_name);

    ws.platform.set_wait_cursor(true);
    // What a folder that cannot be read to its end holds so far is opened.
    media.image_names = list_image_folder(media.media_folder).names;
    ws.platform.set_wait_cursor(false);
    media.frame_count = static_cast<int>(media.image_names.size());
    if (media.frame_count == 0) {
        message_box(ws, "Empty image folder!");
        reset_workspace(ws);
        end_failed_open(ws);
        return;
    }
    {
        DocumentReload reload(ws.document);
        reload.sequence().clear();
        reload.sequence().resize(media.frame_count);
    }
    media.current_image = MediaSource::decode_image(media.media_folder + media.image_names[0]);
    if (media.current_image.empty()) {
        message_box(ws, "Error: invalid image file (%s)", media.image_names[0].c_str());
        reset_workspace(ws);
        end_failed_open(ws);
        return;
    }
    set_first_frame_facts(ws, media.current_image);
    media.current_frame = 0;
    media.kind = MediaKind::ImageFolder;
    finish_open(ws);
}

}  // namespace velmora
