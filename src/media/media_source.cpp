#include "media/media_source.h"

#include "media/media_io.h"

namespace velmora {

VideoProbe MediaSource::open_video(const std::string& path) {
    close();
    VideoProbe probe;
    if (!open_capture(capture_, path)) return probe;
    probe.opened = true;
    if (read_capture(capture_, probe.first_frame)) {
        next_frame_ = 1;
    } else {
        probe.first_frame.release();
    }
    probe.reported_frames = reported_frame_count(capture_);
    probe.reported_size = {static_cast<int>(capture_property(capture_, cv::CAP_PROP_FRAME_WIDTH)),
                           static_cast<int>(capture_property(capture_, cv::CAP_PROP_FRAME_HEIGHT))};
    probe.length = check_video_length(path, probe.reported_frames);
    return probe;
}

void MediaSource::close() {
    capture_.release();
    next_frame_ = -1;
}

double MediaSource::frame_rate() const {
    return capture_property(capture_, cv::CAP_PROP_FPS);
}

bool MediaSource::decode_video_frame(int frame, cv::Mat& image) {
    const bool positioned = next_frame_ == frame || seek_capture(capture_, frame);
    if (!positioned || !read_capture(capture_, image)) {
        next_frame_ = -1;
        return false;
    }
    next_frame_ = frame + 1;
    return true;
}

cv::Mat MediaSource::decode_image(const std::string& path) {
    return read_image(path);
}

}  // namespace velmora
