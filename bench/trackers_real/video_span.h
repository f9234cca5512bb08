#pragma once

#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

namespace velmora::bench {

// Frames first..last (0-based, decoding order) of the video at `path`, decoded in order from
// the start. Fewer frames, or none, when the video is shorter or cannot be read.
std::vector<cv::Mat> decodeSpan(const std::string& path, int first, int last);

}  // namespace velmora::bench
