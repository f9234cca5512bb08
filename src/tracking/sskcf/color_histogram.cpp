/*
 * Counts the pixels of a region into coarse bins and turns the counts into shares per block. A
 * histogram must be configured before it is built; object and background histograms are then built
 * from images, blended into running models and compared pixel by pixel in the back-projection. All
 * image access goes through one clipped pixel walk, so regions may reach past the image border.
 * Each block carries its total behind its bins, which normalisation relies on.
 */
#include "tracking/sskcf/color_histogram.h"

#include <algorithm>

#include <opencv2/core.hpp>

#include "tracking/sskcf/spatial_kernel.h"

namespace velmora {

namespace {

// The region-relative rows [row0, row1) and columns [col0, col1) of `region` that lie inside
// an image of `cols` x `rows`; empty ranges when the region misses it.
struct ClippedRegion {
    int row0, row1, col0, col1;

    // For region.y = -5 and height 20 in a tall enough image the rows are [5, 20). Offsets stay
    // relative to the whole region, so clipping does not shift kernel weights or grid blocks.
    ClippedRegion(const cv::Rect& region, int rows, int cols)
        : row0(std::max(0, -region.y)),
          row1(std::min(region.height, rows - region.y)),
          col0(std::max(0, -region.x)),
          col1(std::min(region.width, cols - region.x)) {}
};

// Keeps the upper four bits of each channel: the pixel (200, 100, 50) gives 12 + 6 * 16 + 3 * 256
// = 876.
inline int colourBin(const uchar* pixel) {
    return (pixel[0] >> 4) + ((pixel[1] >> 4) << 4) + ((pixel[2] >> 4) << 8);
}

inline int grayBin(const uchar* pixel) {
    return pixel[0] >> 4;
}

// Calls visit(regionRow, regionCol, bin) for every pixel of `region` inside `image`.
template <typename Visit>
void forEachClippedPixel(const cv::Mat& image, int histogramType, const cv::Rect& region,
                         Visit&& visit) {
    const ClippedRegion clip(region, image.rows, image.cols);
    const int channels = image.channels();
    for (int y = clip.row0; y < clip.row1; ++y) {
        const uchar* pixel = image.ptr<uchar>(region.y + y) + (region.x + clip.col0) * channels;
        for (int x = clip.col0; x < clip.col1; ++x, pixel += channels) {
            visit(y, x,
                  histogramType == CColorHistogram::kColour ? colourBin(pixel) : grayBin(pixel));
        }
    }
}

}  // namespace

CColorHistogram::CColorHistogram() {
    // Makes sure the shared kernel table exists; the kernel pointer itself stays null until
    // configure().
    spatialKernel(kUniformKernel);
}

void CColorHistogram::configure(int histogramType, int kernelKindToUse, int gridRowCount,
                                int gridColCount) {
    CV_Assert(histogramType == kGray || histogramType == kColour);
    CV_Assert(gridRowCount > 0 && gridColCount > 0);
    // Set before the early return below, so a new kernel takes effect even when the learned bins
    // are kept.
    kernel = &spatialKernel(kernelKindToUse);
    kernelKind = kernelKindToUse;
    if (configured && type == histogramType && gridRows == gridRowCount && gridCols == gridColCount)
        return;
    // Emptying both vectors makes the later resize fill with zeros. The type and grid must be set
    // before that resize, because bins(), binCount() and blockCount() depend on them; a 2 x 1
    // colour grid takes 2 * 4097 values.
    colourBins.clear();
    grayBins.clear();
    type = histogramType;
    gridRows = gridRowCount;
    gridCols = gridColCount;
    binsPerChannel = 16;
    binWidth = 16;
    kernelSize = kSpatialKernelSize;
    bins().resize(static_cast<size_t>(blockCount()) * (binCount() + 1));
    configured = 1;
}

const double* CColorHistogram::block(int index) const {
    return bins().data() + static_cast<size_t>(index) * (binCount() + 1);
}

double* CColorHistogram::block(int index) {
    return bins().data() + static_cast<size_t>(index) * (binCount() + 1);
}

void CColorHistogram::requireImageOfType(const cv::Mat& image) const {
    CV_Assert(configured);
    CV_Assert(image.depth() == CV_8U);
    CV_Assert(image.channels() == (type == kColour ? 3 : 1));
}

void CColorHistogram::clear() {
    std::fill(bins().begin(), bins().end(), 0.0);
}

// Divides the bins by the stored total but leaves the total as it was, so a second call without
// new totals would divide again.
void CColorHistogram::normalise() {
    const int count = binCount();
    for (int k = 0; k < blockCount(); ++k) {
        double* bin = block(k);
        const double total = bin[count];
        if (total <= 0.0) continue;  // nothing carried weight: the block stays zero
        for (int i = 0; i < count; ++i)
            bin[i] /= total;
    }
}

void CColorHistogram::buildWeighted(const cv::Mat& image, const cv::Rect& region) {
    requireImageOfType(image);
    clear();
    const int count = binCount();
    forEachClippedPixel(image, type, region, [&](int y, int x, int bin) {
        // Kernel position and block both follow from the full region size, even when part of it is
        // clipped. With two grid rows and height 101, rows 0 to 50 fall in the upper block (50 * 2
        // / 101 = 0) and row 51 starts the lower one.
        const double weight = kernel->rowPtrs[spatialKernelIndex(y, region.height)]
                                             [spatialKernelIndex(x, region.width)];
        const int blockIndex =
            gridCols * (y * gridRows / region.height) + x * gridCols / region.width;
        double* target = block(blockIndex);
        target[bin] += weight;
        target[count] += weight;
    });
    normalise();
}

void CColorHistogram::buildBackground(const cv::Mat& image, const cv::Rect& outer,
                                      const cv::Rect& inner) {
    requireImageOfType(image);
    clear();
    double* target = block(0);
    const int count = binCount();
    forEachClippedPixel(image, type, outer, [&](int y, int x, int bin) {
        // The inner rectangle's right and bottom edges are exclusive. If it covers all visited
        // pixels, the total stays 0 and so does the histogram.
        if (inner.contains(cv::Point(outer.x + x, outer.y + y))) return;
        target[bin] += 1.0;
        target[count] += 1.0;
    });
    normalise();
}

void CColorHistogram::blend(double rate, const CColorHistogram& other) {
    CV_Assert(configured && other.configured && other.type == type &&
              other.blockCount() == blockCount());
    const int count = binCount();
    for (int k = 0; k < blockCount(); ++k) {
        double* bin = block(k);
        const double* otherBin = other.block(k);
        double total = 0.0;
        for (int i = 0; i < count; ++i) {
            bin[i] = otherBin[i] * rate + bin[i] * (1.0 - rate);
            total += bin[i];
        }
        // The sum is stored anew because normalise() divides by it. If the other block is all
        // zero, a rate of 0.1 scales this one to 0.9 and normalising restores it, so an empty
        // observation does not fade the model.
        bin[count] = total;
    }
    normalise();
}

void CColorHistogram::backprojectPosterior(const cv::Mat& image,
                                           std::span<zent::CTypedMatrix<double>> maps,
                                           const CColorHistogram& background,
                                           const cv::Rect& region) const {
    requireImageOfType(image);
    CV_Assert(background.configured && background.type == type);
    CV_Assert(maps.size() >= static_cast<size_t>(blockCount()));
    const int blocks = blockCount();
    // Pixels outside the image are not visited and keep probability 0.
    for (int k = 0; k < blocks; ++k)
        maps[k].create(std::max(0, region.height), std::max(0, region.width), 0.0);
    const double* backgroundBins = background.block(0);
    forEachClippedPixel(image, type, region, [&](int y, int x, int bin) {
        // Each pixel is rated against every block, not just the one it would fall in, since a box
        // placed elsewhere may read it from another map.
        for (int k = 0; k < blocks; ++k) {
            const double object = block(k)[bin];
            // An object share of 0.03 against a background share of 0.01 gives 0.75; a bin the
            // background lacks gives 1. Skipping empty object bins avoids 0 / 0 where both are
            // empty.
            if (object > 0.0) maps[k].rowPtrs[y][x] = object / (backgroundBins[bin] + object);
        }
    });
}

}  // namespace velmora
