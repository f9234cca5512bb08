#pragma once

#include <opencv2/core/hal/hal.hpp>
#include <opencv2/core/mat.hpp>

namespace velmora {

// Element-wise arithmetic on complex spectra stored as two-channel float matrices (re, im)
// of equal size, and the quadrant swap that centres a correlation.

// Discrete Fourier transforms of one grid size, planned once and reused: real planes to their
// full complex spectra, and spectra of real planes back to real planes. Matrices must be
// continuous.
class GridTransforms {
  public:
    // Prepares the transforms for `size`; nothing happens when the size is unchanged.
    void plan(cv::Size size);
    // Same values as cv::dft with DFT_COMPLEX_OUTPUT. `spectrum` is created when its shape differs.
    void forward(const cv::Mat& plane, cv::Mat& spectrum) const;
    // Same values as cv::dft with DFT_INVERSE | DFT_SCALE | DFT_REAL_OUTPUT.
    void inverse(const cv::Mat& spectrum, cv::Mat& plane) const;

  private:
    cv::Size size_;
    cv::Ptr<cv::hal::DFT2D> forward_;
    cv::Ptr<cv::hal::DFT2D> inverse_;
};

// out = a / b (complex, element-wise). `out` is reused when it already has the right shape.
void divideSpectra(const cv::Mat& a, const cv::Mat& b, cv::Mat& out);

// sum += a * conj(b), element-wise.
void addConjugateProduct(const cv::Mat& a, const cv::Mat& b, cv::Mat& sum);

// Exchanges the top-left and bottom-right quadrants and the top-right and bottom-left ones
// (blocks of columns / 2 by rows / 2), so a zero shift lands in the middle of the map.
void swapQuadrants(cv::Mat& map);

}  // namespace velmora
