#include "media/video_frames.h"

#include <utility>

#include "media/media_io.h"

namespace velmora {

namespace {

// The spare frame buffer when nothing but the media session refers to it, else an empty image.
cv::Mat reusable_buffer(MediaSession& media) {
    cv::Mat buffer = std::move(media.spare_frame);
    if (buffer.u && __atomic_load_n(&buffer.u->refcount, __ATOMIC_ACQUIRE) == 1) return buffer;
    return {};
}

}  // namespace

bool read_capture_frame(MediaSession& media, int frame, cv::Mat& image) {
    const int target = frame + media.crop_offset;
    const bool positioned =
        media.next_capture_frame == target || seek_capture(media.capture, target);
    if (!positioned || !read_capture(media.capture, image)) {
        media.next_capture_frame = -1;
        return false;
    }
    media.next_capture_frame = target + 1;
    return true;
}

bool read_video_frame(MediaSession& media, int frame, cv::Mat& image) {
    image = reusable_buffer(media);
    return read_capture_frame(media, frame, image);
}

}  // namespace velmora
