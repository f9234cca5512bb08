#pragma once

#include <span>
#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include "zent/typed_matrix.h"

namespace velmora {

// A quantised colour (or gray) histogram of an image region, optionally split into a grid of
// sub-regions, weighted by a spatial kernel, blended over time and back-projected into
// per-pixel object probabilities against a background histogram.
class CColorHistogram {
  public:
    static constexpr int kGray = 0;    // 16 bins of v / 16, for 8-bit one-channel images
    static constexpr int kColour = 2;  // 16 x 16 x 16 bins, for 8-bit blue-green-red images

    CColorHistogram();
    virtual ~CColorHistogram() = default;

    // Prepares bins for `histogramType` with a grid of gridRowCount x gridColCount blocks and
    // the table kernel `kernelKindToUse`. With the same type and grid only the kernel changes
    // and the bins are kept.
    void configure(int histogramType, int kernelKindToUse, int gridRowCount, int gridColCount);

    // Replaces the histogram with the kernel-weighted histogram of `region`.
    void buildWeighted(const cv::Mat& image, const cv::Rect& region);
    // Replaces the histogram with the unweighted histogram of the pixels of `outer` outside
    // `inner`, all in block 0.
    void buildBackground(const cv::Mat& image, const cv::Rect& outer, const cv::Rect& inner);
    // model <- (1 - rate) * model + rate * other, for a histogram of the same configuration.
    void blend(double rate, const CColorHistogram& other);
    // Fills maps[k] (the region's size) with, per pixel, the probability that it belongs to
    // block k of this object histogram rather than to `background`. Needs one map per block.
    void backprojectPosterior(const cv::Mat& image, std::span<zent::CTypedMatrix<double>> maps,
                              const CColorHistogram& background, const cv::Rect& region) const;

    int blockCount() const { return gridRows * gridCols; }
    // Bins per block (16 or 4096); each block stores its total right after them.
    int binCount() const { return type == kColour ? 4096 : 16; }
    const double* block(int index) const;
    double* block(int index);

    int type = kGray;
    int kernelKind = 0;
    int kernelSize = 0;
    int gridRows = 0;
    int gridCols = 0;
    int binsPerChannel = 16;
    int binWidth = 16;
    int configured = 0;
    const zent::CTypedMatrix<double>* kernel = nullptr;  // a table kernel, not owned
    std::vector<double> colourBins;                      // blocks of 4096 bins + total
    std::vector<double> grayBins;                        // blocks of 16 bins + total

  private:
    std::vector<double>& bins() { return type == kColour ? colourBins : grayBins; }
    const std::vector<double>& bins() const { return type == kColour ? colourBins : grayBins; }
    void requireImageOfType(const cv::Mat& image) const;
    void clear();
    void normalise();
};

}  // namespace velmora
