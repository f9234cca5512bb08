#include "view/color_generator.h"

namespace velmora {

ColorGenerator::ColorGenerator() : default_color_(0, 255, 0, 0) {
    fill();
}

void ColorGenerator::fill() {
    // Blue, green, red: bright primaries first, so neighbouring IDs differ strongly.
    static constexpr int kPalette[kPaletteSize][3] = {
        {255, 255, 0}, {0, 255, 255},   {128, 255, 0},   {0, 128, 255},   {255, 0, 128},
        {0, 255, 128}, {255, 128, 0},   {128, 0, 255},   {128, 0, 0},     {0, 128, 0},
        {0, 0, 128},   {255, 255, 255}, {128, 128, 0},   {128, 0, 128},   {0, 128, 128},
        {255, 0, 0},   {255, 128, 128}, {128, 128, 255}, {128, 255, 128}, {192, 0, 64},
        {0, 64, 192},  {64, 192, 0},    {255, 128, 255}, {128, 255, 255}, {255, 255, 128},
        {64, 0, 192},  {0, 192, 64},    {192, 64, 0}};
    for (int i = 0; i < kPaletteSize; ++i) {
        palette_[i] = cv::Scalar(kPalette[i][0], kPalette[i][1], kPalette[i][2], 0);
    }
    count_ = kPaletteSize;
}

const cv::Scalar& ColorGenerator::color_for(int id) const {
    return id >= 0 ? palette_[id % count_] : default_color_;
}

}  // namespace velmora
