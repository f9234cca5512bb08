#include "media_probe.h"

#include <algorithm>
#include <filesystem>

#include <opencv2/videoio.hpp>

#include "config/app_config.h"
#include "media/media_io.h"
#include "media/media_path.h"
#include "media/video_length.h"

namespace velmora::gt_command {

namespace {

namespace fs = std::filesystem;

// Image sizes read from the files themselves.
MediaFacts::ImageSizeReader image_reader(const std::string& folder,
                                         const std::vector<std::string>& names) {
    return [folder, names](int frame, int& width, int& height, int& depth) {
        if (frame < 0 || frame >= static_cast<int>(names.size())) return false;
        const cv::Mat image = read_image(folder + names[frame]);
        if (image.empty()) return false;
        width = image.cols;
        height = image.rows;
        depth = image.channels();
        return true;
    };
}

bool probe_folder(const std::string& folder, MediaFacts& media, std::string& error) {
    std::error_code failure;
    for (const auto& entry : fs::directory_iterator(folder, failure)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory(failure) && is_image_file(name)) media.image_names.push_back(name);
    }
    if (failure) {
        error = "cannot read folder " + folder;
        return false;
    }
    if (media.image_names.empty()) {
        error = "Empty image folder!";
        return false;
    }
    std::stable_sort(media.image_names.begin(), media.image_names.end(), natural_less);
    media.kind = MediaKind::ImageFolder;
    media.frame_count = static_cast<int>(media.image_names.size());
    media.media_folder = ensure_trailing_separator(folder);
    media.folder_name = picked_folder_name(folder);
    media.image_size = image_reader(media.media_folder, media.image_names);
    return true;
}

void set_file_parts(const std::string& path, MediaFacts& media) {
    const MediaPath parts = split_media_path(path);
    media.media_folder = ensure_trailing_separator(parts.folder);
    media.folder_name = parts.folder_name;
    media.file_name = parts.file_name;
}

bool probe_video(const std::string& path, MediaFacts& media, std::string& error) {
    cv::VideoCapture capture;
    if (!open_capture(capture, path)) {
        error = "Failed: can't open " + path;
        return false;
    }
    int width = static_cast<int>(capture_property(capture, cv::CAP_PROP_FRAME_WIDTH));
    int height = static_cast<int>(capture_property(capture, cv::CAP_PROP_FRAME_HEIGHT));
    const int frames = reported_frame_count(capture);
    cv::Mat first;
    if (width <= 0 || height <= 0) {
        if (!read_capture(capture, first)) {
            error = "Failed: can't open " + path;
            return false;
        }
        width = first.cols;
        height = first.rows;
    }
    if (frames <= 0) {
        error = "Failed: no frames in " + path;
        return false;
    }
    const CheckedLength checked = check_video_length(path, frames);
    error = video_length_error(checked.length, path);
    if (!error.empty()) return false;
    media.kind = MediaKind::Video;
    media.frame_count = checked.frames;
    set_file_parts(path, media);
    media.image_size = [width, height](int, int& w, int& h, int& depth) {
        w = width;
        h = height;
        depth = 3;
        return true;
    };
    return true;
}

}  // namespace

bool probe_media(const std::string& path, MediaFacts& media, std::string& error) {
    media = MediaFacts();
    std::error_code failure;
    if (!fs::exists(path, failure)) {
        error = "Failed: can't open " + path;
        return false;
    }
    // Absolute, as a file dialog gives it, so that records name their folder.
    const std::string absolute = fs::absolute(path, failure).lexically_normal().string();
    if (fs::is_directory(path, failure)) return probe_folder(absolute, media, error);
    if (!is_image_file(absolute)) return probe_video(absolute, media, error);
    set_file_parts(absolute, media);
    media.image_names = {media.file_name};
    media.file_name.clear();
    media.kind = MediaKind::SingleImage;
    media.frame_count = 1;
    media.image_size = image_reader(media.media_folder, media.image_names);
    return true;
}

}  // namespace velmora::gt_command
