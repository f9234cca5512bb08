#include "media/media_frames.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace velmora {

namespace {

// The most frames one decode brings into the cache: those before a frame that needs a seek,
// so that the steps back from it find them kept, or those on the way to a frame a little ahead
// of the capture, which costs less than a seek. The backend decodes from a key frame before
// the one sought anyway; keeping the last of them costs little more than the seek.
constexpr int kMaxSpan = 16;

// The cache key of a video frame: its number in the file, which a crop does not change.
int video_key(const MediaSession& media, int frame) {
    return frame + media.crop_offset;
}

const std::string& image_name(const MediaSession& media, int frame) {
    return media.image_names[static_cast<std::size_t>(frame)];
}

// An image file's name, modification time and size: a kept image is shown only while its file
// is the one it was decoded from. None when the file cannot be looked at.
std::optional<std::string> image_stamp(const MediaSession& media, int frame) {
    namespace fs = std::filesystem;
    const std::string& name = image_name(media, frame);
    const fs::path path = media.media_folder + name;
    std::error_code time_error;
    std::error_code size_error;
    const fs::file_time_type time = fs::last_write_time(path, time_error);
    const std::uintmax_t size = fs::file_size(path, size_error);
    if (time_error || size_error) return std::nullopt;
    return name + '\n' + std::to_string(time.time_since_epoch().count()) + '\n' +
           std::to_string(size);
}

// Pixels to decode the next video frame into: those of a frame the cache drops to make room,
// or the spare frame once nothing else refers to it; none lets the decoder allocate.
cv::Mat write_buffer(MediaSession& media) {
    cv::Mat buffer = media.frame_cache.make_room(image_bytes(media.current_image));
    if (!buffer.empty()) return buffer;
    buffer = std::move(media.spare_frame);
    if (held_only_by(buffer)) return buffer;
    return {};
}

// The video frame a decode of `key` starts at: the capture's next frame when `key` lies a
// little ahead of it, else `key` itself or, with a cache, a seek point up to a span before it
// that leaves out the frames already kept just before `key`.
int first_to_decode(const MediaSession& media, int key) {
    const int span = read_span(media);
    const int next = media.source.next_video_frame();
    if (next >= media.crop_offset && key >= next && key - next < span) return next;
    const int earliest = std::max(media.crop_offset, key - span + 1);
    for (int before = key - 1; before >= earliest; --before) {
        if (media.frame_cache.contains(before)) return before + 1;
    }
    return earliest;
}

// Decodes video frames `first` to `key`, keeping each, into `image` at the end. A frame before
// `key` that cannot be read leaves `key` to a seek of its own.
bool decode_up_to(MediaSession& media, int first, int key, cv::Mat& image) {
    for (int decoding = first; decoding <= key; ++decoding) {
        cv::Mat decoded = write_buffer(media);
        if (!media.source.decode_video_frame(decoding, decoded)) {
            if (decoding == key) return false;
            decoding = key - 1;
            continue;
        }
        media.frame_cache.insert(decoding, decoded);
        if (decoding == key) image = std::move(decoded);
    }
    return true;
}

bool read_shown_video_frame(MediaSession& media, int frame, cv::Mat& image) {
    const int key = video_key(media, frame);
    if (cv::Mat kept = media.frame_cache.find(key); !kept.empty()) {
        image = std::move(kept);
        return true;
    }
    return decode_up_to(media, first_to_decode(media, key), key, image);
}

bool read_shown_image(MediaSession& media, int frame, cv::Mat& image) {
    const std::optional<std::string> stamp = image_stamp(media, frame);
    if (stamp) {
        if (cv::Mat kept = media.frame_cache.find(frame, *stamp); !kept.empty()) {
            image = std::move(kept);
            return true;
        }
    }
    image = MediaSource::decode_image(media.media_folder + image_name(media, frame));
    if (image.empty()) return false;
    if (stamp) media.frame_cache.insert(frame, image, *stamp);
    return true;
}

}  // namespace

bool read_shown_frame(MediaSession& media, int frame, cv::Mat& image) {
    if (media.kind == MediaKind::Video) return read_shown_video_frame(media, frame, image);
    return read_shown_image(media, frame, image);
}

bool read_frame_copy(MediaSession& media, int frame, cv::Mat& image) {
    if (media.kind == MediaKind::Video) {
        const int key = video_key(media, frame);
        if (const cv::Mat kept = media.frame_cache.peek(key); !kept.empty()) {
            kept.copyTo(image);
            return true;
        }
        return media.source.decode_video_frame(key, image);
    }
    if (const std::optional<std::string> stamp = image_stamp(media, frame)) {
        if (const cv::Mat kept = media.frame_cache.peek(frame, *stamp); !kept.empty()) {
            kept.copyTo(image);
            return true;
        }
    }
    image = MediaSource::decode_image(media.media_folder + image_name(media, frame));
    return !image.empty();
}

int read_span(const MediaSession& media) {
    const std::size_t quarter = media.frame_cache.capacity(image_bytes(media.current_image)) / 4;
    return static_cast<int>(std::clamp<std::size_t>(quarter, 1, kMaxSpan));
}

int decode_start(const MediaSession& media, int frame) {
    if (media.kind != MediaKind::Video) return frame;
    return first_to_decode(media, video_key(media, frame)) - media.crop_offset;
}

bool decode_seeks(const MediaSession& media, int frame) {
    return media.kind == MediaKind::Video &&
           media.source.next_video_frame() != video_key(media, frame);
}

bool decode_and_keep(MediaSession& media, int frame) {
    cv::Mat image;
    if (media.kind != MediaKind::Video) return read_shown_image(media, frame, image);
    const int key = video_key(media, frame);
    return decode_up_to(media, key, key, image);
}

bool frame_cached(const MediaSession& media, int frame) {
    if (media.kind == MediaKind::Video) return media.frame_cache.contains(video_key(media, frame));
    const std::optional<std::string> stamp = image_stamp(media, frame);
    return stamp && media.frame_cache.contains(frame, *stamp);
}

void keep_current_frame(MediaSession& media) {
    const int frame = media.current_frame;
    if (media.kind == MediaKind::Video) {
        media.frame_cache.insert(video_key(media, frame), media.current_image);
    } else if (const std::optional<std::string> stamp = image_stamp(media, frame)) {
        media.frame_cache.insert(frame, media.current_image, *stamp);
    }
}

void set_frame_memory(MediaSession& media, int megabytes) {
    media.frame_cache.set_budget(static_cast<std::size_t>(std::max(megabytes, 0)) << 20);
}

}  // namespace velmora
