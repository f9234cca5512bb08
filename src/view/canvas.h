#pragma once

#include <array>

#include <opencv2/core/mat.hpp>

namespace velmora {

// The image the boxes are drawn on. The image window keeps a reference to the last frame it
// was handed and may still be painting it, so the canvas is re-made in a buffer nobody else
// holds; a free buffer of the right size and type is re-used without allocating.
class Canvas {
  public:
    // Copies `image` into a free buffer and makes that the canvas.
    cv::Mat& make_from(const cv::Mat& image);
    // The canvas of the last make_from (empty before the first).
    cv::Mat& mat() { return buffers_[current_]; }

  private:
    // Three suffice: one shown, one being painted, one drawn on.
    static constexpr std::size_t kBuffers = 3;
    std::array<cv::Mat, kBuffers> buffers_;
    std::size_t current_ = 0;
};

}  // namespace velmora
