/*
 * Runs planned Fourier transforms of one grid size and the complex arithmetic done on their
 * spectra. plan must come before forward and inverse, which assert that their input has the
 * planned size. The element-wise loops walk each matrix as one flat array, which is why continuity
 * is asserted first.
 */
#include "tracking/kcf/spectra.h"

#include <algorithm>

namespace velmora {

namespace {

void requireSameSpectra(const cv::Mat& a, const cv::Mat& b) {
    CV_Assert(a.type() == CV_32FC2 && b.type() == CV_32FC2 && a.size() == b.size());
    CV_Assert(a.isContinuous() && b.isContinuous());
}

}  // namespace

void GridTransforms::plan(cv::Size size) {
    // The pointer test lets the first call through even if the size equals the default one.
    if (size == size_ && forward_) return;
    size_ = size;
    forward_ =
        cv::hal::DFT2D::create(size.width, size.height, CV_32F, 1, 2, CV_HAL_DFT_IS_CONTINUOUS);
    // The scale flag divides by the number of cells, so forward followed by inverse gives the
    // input plane back; forward itself is unscaled.
    inverse_ =
        cv::hal::DFT2D::create(size.width, size.height, CV_32F, 2, 1,
                               CV_HAL_DFT_IS_CONTINUOUS | CV_HAL_DFT_INVERSE | CV_HAL_DFT_SCALE);
}

void GridTransforms::forward(const cv::Mat& plane, cv::Mat& spectrum) const {
    CV_Assert(forward_ && plane.type() == CV_32F && plane.size() == size_ && plane.isContinuous());
    spectrum.create(size_, CV_32FC2);
    CV_Assert(spectrum.isContinuous());
    forward_->apply(plane.data, plane.step, spectrum.data, spectrum.step);
}

void GridTransforms::inverse(const cv::Mat& spectrum, cv::Mat& plane) const {
    CV_Assert(inverse_ && spectrum.type() == CV_32FC2 && spectrum.size() == size_ &&
              spectrum.isContinuous());
    plane.create(size_, CV_32F);
    CV_Assert(plane.isContinuous());
    inverse_->apply(spectrum.data, spectrum.step, plane.data, plane.step);
}

// Multiplies by the conjugate of b and by its inverse squared magnitude q, so each element of b
// must be nonzero. For (1 + 2i) / (3 + 4i), q is 1/25 and the result 0.44 + 0.08i.
void divideSpectra(const cv::Mat& a, const cv::Mat& b, cv::Mat& out) {
    requireSameSpectra(a, b);
    out.create(a.size(), CV_32FC2);
    const auto* pa = a.ptr<cv::Vec2f>();
    const auto* pb = b.ptr<cv::Vec2f>();
    auto* po = out.ptr<cv::Vec2f>();
    const size_t count = a.total();
    for (size_t i = 0; i < count; ++i) {
        const float q = 1.0f / (pb[i][0] * pb[i][0] + pb[i][1] * pb[i][1]);
        const float re = (pa[i][0] * pb[i][0] + pa[i][1] * pb[i][1]) * q;
        const float im = (pa[i][1] * pb[i][0] - pa[i][0] * pb[i][1]) * q;
        po[i] = cv::Vec2f(re, im);
    }
}

// The caller must size and initialise sum, because products are added to what it holds; this lets
// channels accumulate over several calls. (1 + 2i) and (3 + 4i) add 11 + 2i, and equal inputs add
// their squared magnitude with no imaginary part.
void addConjugateProduct(const cv::Mat& a, const cv::Mat& b, cv::Mat& sum) {
    requireSameSpectra(a, b);
    requireSameSpectra(a, sum);
    const auto* pa = a.ptr<cv::Vec2f>();
    const auto* pb = b.ptr<cv::Vec2f>();
    auto* ps = sum.ptr<cv::Vec2f>();
    const size_t count = a.total();
    for (size_t i = 0; i < count; ++i) {
        ps[i][0] += pa[i][0] * pb[i][0] + pa[i][1] * pb[i][1];
        ps[i][1] += pa[i][1] * pb[i][0] - pa[i][0] * pb[i][1];
    }
}

// Works in place and by bytes, so the element type does not matter. In an 8 x 8 map cell (0, 0)
// moves to (4, 4), the centre that findResponsePeak subtracts.
void swapQuadrants(cv::Mat& map) {
    const int cx = map.cols / 2;
    const int cy = map.rows / 2;
    const size_t element = map.elemSize();
    const auto swapBlocks = [&](int x1, int y1, int x2, int y2) {
        for (int r = 0; r < cy; ++r) {
            uchar* first = map.ptr(y1 + r) + x1 * element;
            uchar* second = map.ptr(y2 + r) + x2 * element;
            std::swap_ranges(first, first + cx * element, second);
        }
    };
    swapBlocks(0, 0, cx, cy);
    swapBlocks(cx, 0, 0, cy);
}

}  // namespace velmora
