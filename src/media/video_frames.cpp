#include "media/video_frames.h"

#include <utility>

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
    return media.source.decode_video_frame(frame + media.crop_offset, image);
}

bool read_video_frame(MediaSession& media, int frame, cv::Mat& image) {
    image = reusable_buffer(media);
    return read_capture_frame(media, frame, image);
}

}  // namespace velmora
