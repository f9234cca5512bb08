#include "app/video_length.h"

#include <climits>

#include "app/media_io.h"

namespace velmora {

int reported_frame_count(const cv::VideoCapture& capture) {
    const double count = capture_property(capture, cv::CAP_PROP_FRAME_COUNT);
    // The negated comparison also catches NaN, which a plain test for a negative count would let
    // through.
    if (!(count >= 0.0) || count > static_cast<double>(INT_MAX)) return 0;
    return static_cast<int>(count);
}

VideoLength check_video_length(const std::string& path, int reported_frames) {
    if (reported_frames <= 1) return VideoLength::Holds;
    cv::VideoCapture capture;
    cv::Mat frame;
    if (!open_capture(capture, path) || !read_capture(capture, frame) ||
        !read_capture(capture, frame)) {
        return VideoLength::EndsInFirstFrame;
    }
    if (reported_frames == 2) return VideoLength::Holds;
    if (!seek_capture(capture, reported_frames - 1) || !read_capture(capture, frame)) {
        return VideoLength::ShorterThanReported;
    }
    return VideoLength::Holds;
}

std::string video_length_error(VideoLength length, const std::string& name) {
    switch (length) {
        case VideoLength::EndsInFirstFrame:
            return "Failed: can't open " + name;
        case VideoLength::ShorterThanReported:
            return "Error: Invalid video file (" + name + ")!";
        case VideoLength::Holds:
            break;
    }
    return {};
}

}  // namespace velmora
