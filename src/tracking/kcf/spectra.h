#pragma once

#include <opencv2/core/mat.hpp>

namespace velmora {

// Element-wise arithmetic on complex spectra stored as two-channel float matrices (re, im)
// of equal size, and the quadrant swap that centres a correlation.

// out = a / b (complex, element-wise). `out` is reused when it already has the right shape.
void divideSpectra(const cv::Mat& a, const cv::Mat& b, cv::Mat& out);

// sum += a * conj(b), element-wise.
void addConjugateProduct(const cv::Mat& a, const cv::Mat& b, cv::Mat& sum);

// Exchanges the top-left and bottom-right quadrants and the top-right and bottom-left ones
// (blocks of columns / 2 by rows / 2), so a zero shift lands in the middle of the map.
void swapQuadrants(cv::Mat& map);

}  // namespace velmora
