#include "media_probe.h"

#include <filesystem>

#include "config/app_config.h"
#include "media/image_facts.h"
#include "media/image_listing.h"
#include "media/media_path.h"
#include "media/video_probe.h"

namespace velmora::gt_command {

namespace {

namespace fs = std::filesystem;

// Image sizes read from the files themselves.
MediaFacts::ImageSizeReader image_reader(const std::string& folder,
                                         const std::vector<std::string>& names) {
    return [folder, names](int frame, int& width, int& height, int& depth) {
        if (frame < 0 || frame >= static_cast<int>(names.size())) return false;
        const std::optional<ImageFacts> facts = read_image_facts(folder + names[frame]);
        if (!facts) return false;
        width = facts->width;
        height = facts->height;
        depth = facts->depth;
        return true;
    };
}

bool probe_folder(const std::string& folder, MediaFacts& media, std::string& error) {
    ImageListing listing = list_image_folder(folder);
    if (!listing.complete) {
        error = "cannot read folder " + folder;
        return false;
    }
    if (listing.names.empty()) {
        error = "Empty image folder!";
        return false;
    }
    media.image_names = std::move(listing.names);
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

bool probe_video_file(const std::string& path, MediaFacts& media, std::string& error) {
    const VideoProbe probe = probe_video(path);
    if (!probe.opened) {
        error = "Failed: can't open " + path;
        return false;
    }
    // The size the capture reports, else that of the first frame.
    cv::Size size = probe.reported_size;
    if (size.width <= 0 || size.height <= 0) {
        if (probe.first_frame.empty()) {
            error = "Failed: can't open " + path;
            return false;
        }
        size = probe.first_frame.size();
    }
    if (probe.reported_frames <= 0) {
        error = "Failed: no frames in " + path;
        return false;
    }
    error = video_length_error(probe.length.length, path);
    if (!error.empty()) return false;
    media.kind = MediaKind::Video;
    media.frame_count = probe.length.frames;
    set_file_parts(path, media);
    media.image_size = [size](int, int& w, int& h, int& depth) {
        w = size.width;
        h = size.height;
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
    if (!is_image_file(absolute)) return probe_video_file(absolute, media, error);
    set_file_parts(absolute, media);
    media.image_names = {media.file_name};
    media.file_name.clear();
    media.kind = MediaKind::SingleImage;
    media.frame_count = 1;
    media.image_size = image_reader(media.media_folder, media.image_names);
    return true;
}

}  // namespace velmora::gt_command
