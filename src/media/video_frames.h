#pragma once

#include <opencv2/core/mat.hpp>

#include "media/media_session.h"

namespace velmora {

// Reads video frame `frame` (counted after the crop offset) from the capture into `image`,
// whose pixels are reused when they fit, seeking only when the capture is not positioned
// there. False when the frame cannot be read. The caller has the capture to itself.
bool read_capture_frame(MediaSession& media, int frame, cv::Mat& image);

// As read_capture_frame, into the pixels of an earlier frame once nothing but the media
// session refers to them any more (the image window and every other reader have moved on).
bool read_video_frame(MediaSession& media, int frame, cv::Mat& image);

}  // namespace velmora
