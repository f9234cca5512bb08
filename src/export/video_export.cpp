#include "export/video_export.h"

#include <filesystem>
#include <optional>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "export/export_frames.h"
#include "media/media_io.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "platform/modal_picker.h"
#include "view/view_session.h"
#include "view/worker_pause.h"

namespace velmora {

namespace {

constexpr const char* kVideoFilter = "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*|";
constexpr double kFallbackRate = 10.0;

// The name the proposed file starts with: the media's base name, or the image folder's name.
const std::string& media_name(const MediaSession& media) {
    return media.kind == MediaKind::ImageFolder ? media.folder_name : media.base_name;
}

std::string proposed_folder(const ViewSession& ws, const std::string& gt_folder) {
    const std::string folder = export_folder(ws, gt_folder);
    return folder.empty() ? folder : ensure_trailing_separator(folder);
}

// Whether `path` names a file the export reads: the video, or one of the images.
bool is_media_file(const MediaSession& media, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path chosen(path);
    if (!fs::equivalent(chosen.parent_path().empty() ? "." : chosen.parent_path(),
                        media.media_folder, error)) {
        return false;
    }
    const std::string name = chosen.filename().string();
    if (media.kind == MediaKind::Video) return name == media.file_name;
    for (const std::string& image_name : media.image_names) {
        if (name == image_name) return true;
    }
    return false;
}

bool open_export_writer(cv::VideoWriter& writer, const std::string& path, const std::string& codec,
                        double rate, cv::Size size) {
    // The four-character test comes first because fourcc below reads codec[0] to codec[3].
    if (codec.size() != 4 || size.width <= 0 || size.height <= 0) return false;
    return open_writer(writer, path,
                       cv::VideoWriter::fourcc(codec[0], codec[1], codec[2], codec[3]), rate, size);
}

}  // namespace

double export_frame_rate(MediaKind kind, double capture_rate, double configured_rate) {
    const double rate = kind == MediaKind::Video ? capture_rate : configured_rate;
    // Written as "above 0" so that a NaN rate also falls back, as does the 0 a capture reports for
    // an unknown rate.
    return rate > 0.0 ? rate : kFallbackRate;
}

void save_as_video(ViewSession& ws, const std::string& gt_folder) {
    if (!begin_export_command(ws)) return;
    const MediaSession& media = ws.media;
    const std::optional<std::string> chosen =
        ask_save_file(ws, {"SaveAs Video", proposed_folder(ws, gt_folder),
                           media_name(media) + "_gt.avi", kVideoFilter});
    if (!chosen) {
        ws.panel.set_focus(kFrameSlider);
        return;
    }
    // Writing over the file being read would destroy it and leave a broken export.
    if (is_media_file(media, *chosen)) {
        message_box(ws, "Save failed: %s is the opened media", chosen->c_str());
        ws.panel.set_focus(kFrameSlider);
        return;
    }
    // The worker reads the capture and the sequence too: it stays paused from here on.
    const WorkerPause pause(ws.worker);
    const double rate =
        export_frame_rate(media.kind, ws.media.source.frame_rate(), ws.config.export_video_fps);
    const cv::Size size(ws.document.sequence()[0].width, ws.document.sequence()[0].height);
    cv::VideoWriter writer;
    if (!open_export_writer(writer, *chosen, ws.config.export_video_codec, rate, size)) {
        message_box(ws, "Save failed: cannot create %s", chosen->c_str());
        ws.panel.set_focus(kFrameSlider);
        return;
    }
    cv::Mat resized;
    int written = 0;
    const ExportWalk walk = export_frames(ws, "Exporting video...", [&](int, cv::Mat& image) {
        if (image.size() != size) cv::resize(image, resized, size, 0, 0, cv::INTER_LINEAR);
        if (write_frame(writer, image.size() == size ? image : resized)) {
            ++written;
            return true;
        }
        message_box(ws, "Save failed: cannot create %s", chosen->c_str());
        return false;
    });
    writer.release();
    show_export_outcome(ws, walk, written, *chosen);
    ws.panel.set_focus(kFrameSlider);
}

}  // namespace velmora
