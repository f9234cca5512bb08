#pragma once

#include <string>

#include <opencv2/videoio.hpp>

namespace velmora {

// The frame count an opened capture reports; a count it cannot tell (negative, not a number,
// or too large to be one) is taken as none.
int reported_frame_count(const cv::VideoCapture& capture);

// How a video file measures up to the frame count reported for it.
enum class VideoLength {
    // Its last reported frame can be read (a count of 0 or 1 needs no check).
    Holds,
    // It gives no frame after its first although it reports more: the file ends inside its first
    // frame or just after it, and what the decoder made of that frame is no picture to work on.
    EndsInFirstFrame,
    // It ends before its last reported frame: the count cannot be trusted.
    ShorterThanReported,
};

// Reads the video at `path` with a capture of its own, so that the caller's capture keeps its
// place: its first two frames and the last of `reported_frames`. Costs two reads and one seek.
VideoLength check_video_length(const std::string& path, int reported_frames);

// What to tell the user about a video called `name` of this length; empty when it holds. A
// video cut in its first frame cannot be opened; one shorter than its count is invalid.
std::string video_length_error(VideoLength length, const std::string& name);

}  // namespace velmora
