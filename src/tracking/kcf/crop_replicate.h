#pragma once

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

namespace velmora {

// The pixels of `window` in `image`, where parts outside the image repeat the nearest edge
// pixels. A window inside the image comes back as a header sharing the image's pixels;
// otherwise the result is built in `padded`, whose buffer is reused from call to call.
// `window` must have a positive size; `image` must not be empty.
cv::Mat cropReplicate(const cv::Mat& image, const cv::Rect& window, cv::Mat& padded);

}  // namespace velmora
