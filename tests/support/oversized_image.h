#pragma once

#include <string>

#include <opencv2/core/types.hpp>

namespace velmora::testing {

// Writes a PNG whose header claims `claimed` pixels (with a valid checksum) while its data
// holds a tiny picture, and returns its path. OpenCV refuses to decode one that claims more
// pixels than its decoders allow, such as 100000 x 100000.
std::string write_png_claiming(const std::string& path, cv::Size claimed);

}  // namespace velmora::testing
