#pragma once

#include <opencv2/core/mat.hpp>

namespace velmora {

// The 15 reference colours of the colour-name features, in 8-bit Lab (L, a, b each 0..255,
// a and b offset by 128): a 15 x 3 float matrix.
cv::Mat labPalette();

// Per interior cell (the cells a block-normalised cell map keeps, row by row), the share of
// its pixels nearest to each palette colour: fills `histograms` with 15 rows and one column
// per cell. `labPatch` is an 8-bit 3-channel Lab image.
void computeLabCellHistograms(const cv::Mat& labPatch, int cellSize, const cv::Mat& palette,
                              cv::Mat& histograms);

}  // namespace velmora
