#pragma once

#include <array>

#include <opencv2/core/types.hpp>

namespace velmora {

// Colours of drawn boxes: a box with an object ID takes a palette colour chosen by the ID,
// so an object keeps its colour across frames; a box without an ID takes the default colour.
class ColorGenerator {
  public:
    static constexpr int kSlots = 125;
    static constexpr int kPaletteSize = 28;

    ColorGenerator();

    // Palette colour for id >= 0 (wrapping around), the default colour for id < 0.
    const cv::Scalar& color_for(int id) const;
    const cv::Scalar& default_color() const { return default_color_; }
    void set_default_color(const cv::Scalar& color) { default_color_ = color; }
    int count() const { return count_; }

  private:
    void fill();

    std::array<cv::Scalar, kSlots> palette_{};
    int count_ = 0;
    cv::Scalar default_color_;
};

}  // namespace velmora
