#include "media/video_length.h"

#include <climits>

#include "media/media_io.h"

namespace velmora {

namespace {

bool frame_readable(cv::VideoCapture& capture, int frame, cv::Mat& image) {
    return seek_capture(capture, frame) && read_capture(capture, image);
}

// The last frame that can be read, knowing that frame `readable` can and frame `unreadable`
// cannot; -1 when seeking reaches no frame at all.
int last_readable_frame(cv::VideoCapture& capture, int readable, int unreadable, cv::Mat& image) {
    bool seek_works = false;
    while (unreadable - readable > 1) {
        const int middle = readable + (unreadable - readable) / 2;
        if (frame_readable(capture, middle, image)) {
            readable = middle;
            seek_works = true;
        } else {
            unreadable = middle;
        }
    }
    if (!seek_works && !frame_readable(capture, readable, image)) return -1;
    return readable;
}

}  // namespace

int reported_frame_count(const cv::VideoCapture& capture) {
    const double count = capture_property(capture, cv::CAP_PROP_FRAME_COUNT);
    if (!(count >= 0.0) || count > static_cast<double>(INT_MAX)) return 0;
    return static_cast<int>(count);
}

CheckedLength check_video_length(const std::string& path, int reported_frames) {
    if (reported_frames <= 1) return {VideoLength::Holds, reported_frames};
    cv::VideoCapture capture;
    cv::Mat frame;
    if (!open_capture(capture, path) || !read_capture(capture, frame) ||
        !read_capture(capture, frame)) {
        return {VideoLength::EndsInFirstFrame, 0};
    }
    const int last = reported_frames - 1;
    if (last == 1 || frame_readable(capture, last, frame)) {
        return {VideoLength::Holds, reported_frames};
    }
    const int found = last_readable_frame(capture, 1, last, frame);
    if (found < 0) return {VideoLength::Unmeasurable, 0};
    return {VideoLength::Shorter, found + 1};
}

std::string video_length_error(VideoLength length, const std::string& name) {
    switch (length) {
        case VideoLength::EndsInFirstFrame:
            return "Failed: can't open " + name;
        case VideoLength::Unmeasurable:
            return "Error: Invalid video file (" + name + ")!";
        case VideoLength::Holds:
        case VideoLength::Shorter:
            break;
    }
    return {};
}

}  // namespace velmora
