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
    // It ends before its last reported frame, at a frame that was found and read: containers
    // often estimate their count, and damaged ones claim any number.
    Shorter,
    // It gives no frame after its first although it reports more: the file ends inside its first
    // frame or just after it, and what the decoder made of that frame is no picture to work on.
    EndsInFirstFrame,
    // It ends before its last reported frame and no frame after the second can be reached, so
    // its length cannot be found.
    Unmeasurable,
};

struct CheckedLength {
    VideoLength length = VideoLength::Holds;
    int frames = 0;  // frames that can be shown: the reported count, or fewer when it is Shorter
};

// Reads the video at `path` with a capture of its own, so that the caller's capture keeps its
// place: its first two frames and the last of `reported_frames`. When that last one cannot be
// read, the last readable frame is found by halving the range (one seek and read each).
CheckedLength check_video_length(const std::string& path, int reported_frames);

// What to tell the user about a video called `name` of this length; empty when it can be
// opened. A video cut in its first frame cannot be opened; one whose length cannot be found is
// invalid.
std::string video_length_error(VideoLength length, const std::string& name);

}  // namespace velmora
