#pragma once

#include <string>

#include <opencv2/core/mat.hpp>
#include <opencv2/videoio.hpp>

#include "media/video_probe.h"

namespace velmora {

// Where the opened media's pixels come from: a video read through one capture that knows which
// frame it delivers next, or still images read by path. Every decode of media in the program
// goes through it; none of it throws for input OpenCV refuses.
class MediaSource {
  public:
    // Opens the video at `path` (closing the one opened before), reads its first frame and
    // checks its length. Afterwards the capture stands at frame 1 when frame 0 was read.
    VideoProbe open_video(const std::string& path);
    void close();
    bool video_open() const { return capture_.isOpened(); }

    // The frame rate the video reports; 0 when it tells none.
    double frame_rate() const;

    // The video frame the next read delivers without a seek; -1 when it is not known.
    int next_video_frame() const { return next_frame_; }

    // Decodes video frame `frame` of the file into `image`, whose pixels are reused when they
    // fit, seeking only when the capture does not stand there. False when the frame cannot be
    // read; where the capture stands is then unknown.
    bool decode_video_frame(int frame, cv::Mat& image);

    // The still image at `path` in colour; empty when it cannot be read.
    static cv::Mat decode_image(const std::string& path);

  private:
    cv::VideoCapture capture_;
    int next_frame_ = -1;
};

}  // namespace velmora
