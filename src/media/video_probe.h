#pragma once

#include <string>

#include <opencv2/core/mat.hpp>

#include "media/video_length.h"

namespace velmora {

// What opening a video file finds out before any frame is shown. Each caller words its own
// message from it.
struct VideoProbe {
    bool opened = false;      // a capture opened the file
    cv::Mat first_frame;      // frame 0; empty when it cannot be read
    int reported_frames = 0;  // the frame count the capture reports, 0 when it tells none
    cv::Size reported_size;   // the frame size the capture reports, 0x0 when it tells none
    CheckedLength length;     // the reported count measured against the file
};

// Opens the video at `path` with a capture of its own, probes it and closes it again.
VideoProbe probe_video(const std::string& path);

}  // namespace velmora
