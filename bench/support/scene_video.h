#pragma once

#include <string>

#include <opencv2/core/types.hpp>

namespace velmora::bench {

// Writes a generated video of `count` frames: a blurred noise scene sliding by a few pixels a
// frame with the frame number on it, so that an encoder predicts most of each frame from the
// previous one, as in real footage. False when this build cannot write the codec.
bool write_scene_video(const std::string& path, const char* fourcc, int count, cv::Size size,
                       double rate = 25.0);

}  // namespace velmora::bench
