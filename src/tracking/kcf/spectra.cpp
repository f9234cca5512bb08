#include "tracking/kcf/spectra.h"

#include <algorithm>

namespace velmora {

namespace {

void requireSameSpectra(const cv::Mat& a, const cv::Mat& b) {
    CV_Assert(a.type() == CV_32FC2 && b.type() == CV_32FC2 && a.size() == b.size());
    CV_Assert(a.isContinuous() && b.isContinuous());
}

}  // namespace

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
