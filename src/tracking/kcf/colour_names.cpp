/*
 * Describes the colours of an image patch by assigning each pixel of the inner cells to its
 * nearest palette colour and counting the shares per cell. The palette is first rearranged into
 * one array per coordinate, which the nearest-colour search then reads for every pixel.
 */
#include "tracking/kcf/colour_names.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

constexpr int kColours = 15;

const float kPalette[kColours][3] = {
    {161.317505f, 127.223404f, 128.609329f}, {142.922424f, 128.666962f, 127.532318f},
    {67.8797607f, 127.721832f, 135.903305f}, {92.7050629f, 129.965714f, 137.399506f},
    {120.172256f, 128.279648f, 127.036491f}, {195.470566f, 127.857071f, 129.345413f},
    {41.257103f, 130.059464f, 132.675339f},  {12.0148611f, 129.48056f, 127.064713f},
    {226.567093f, 127.567833f, 136.345734f}, {154.664215f, 131.676605f, 156.481674f},
    {121.18045f, 137.020798f, 153.433746f},  {87.0422058f, 137.211746f, 98.6148758f},
    {113.80954f, 106.577103f, 157.8181f},    {81.0832901f, 170.05191f, 148.904083f},
    {45.0154839f, 138.543121f, 102.402527f},
};

// The palette laid out coordinate by coordinate, padded to a whole vector width with
// colours no pixel can be nearest to, so the distances vectorise.
struct PaletteColumns {
    // One lane more than the 15 colours, so the distance loop has a fixed length of 16.
    static constexpr int kLanes = 16;
    alignas(64) float l[kLanes];
    alignas(64) float a[kLanes];
    alignas(64) float b[kLanes];
    int count = 0;

    explicit PaletteColumns(const cv::Mat& palette) : count(palette.rows) {
        // An empty palette would make the index count - 1 negative, and more than 16 rows would
        // not fit the arrays.
        CV_Assert(count > 0 && count <= kLanes);
        for (int c = 0; c < kLanes; ++c) {
            const float* entry = palette.ptr<float>(std::min(c, count - 1));
            const float far = c < count ? 0.0f : 1e6f;
            l[c] = entry[0] + far;
            a[c] = entry[1] + far;
            b[c] = entry[2] + far;
        }
    }

    // Index of the colour nearest to (pl, pa, pb); the lowest index wins ties.
    int nearest(float pl, float pa, float pb) const {
        float distance[kLanes];
        for (int c = 0; c < kLanes; ++c) {
            const float dl = pl - l[c], da = pa - a[c], db = pb - b[c];
            distance[c] = dl * dl + da * da + db * db;
        }
        float best = std::numeric_limits<float>::max();
        int index = 0;
        // The search stops at count, so a padding lane is never returned; the strict comparison
        // keeps the earlier colour on a tie.
        for (int c = 0; c < count; ++c) {
            if (distance[c] < best) {
                best = distance[c];
                index = c;
            }
        }
        return index;
    }
};

// Counts the cells left when a border one cell wide is skipped: 96 pixels with cells of 4 give
// starts 4, 8, ... 88, which is 22 cells, the same as 24 cells without the outer ring.
int interiorCells(int pixels, int cellSize) {
    int count = 0;
    for (int start = cellSize; start < pixels - cellSize; start += cellSize)
        ++count;
    return count;
}

}  // namespace

cv::Mat labPalette() {
    // The header points at the constant table; the clone gives the caller a matrix of its own that
    // may be written to.
    return cv::Mat(kColours, 3, CV_32F, const_cast<float*>(&kPalette[0][0])).clone();
}

void computeLabCellHistograms(const cv::Mat& labPatch, int cellSize, const cv::Mat& palette,
                              cv::Mat& histograms) {
    CV_Assert(labPatch.type() == CV_8UC3 && palette.type() == CV_32F && palette.cols == 3);
    CV_Assert(cellSize > 0);
    const int cellsX = interiorCells(labPatch.cols, cellSize);
    const int cellsY = interiorCells(labPatch.rows, cellSize);
    histograms.create(palette.rows, cellsX * cellsY, CV_32F);
    // The buffer may be left over from an earlier call, and the loop below adds to it.
    histograms.setTo(0.0f);
    // Each pixel adds an equal part, 0.0625 for cells of 4, so the column of a cell sums to 1.
    const float share = static_cast<float>(1.0 / (cellSize * cellSize));
    const PaletteColumns colours(palette);
    int cell = 0;
    // The bounds match interiorCells, so the running cell index ends exactly at the column count.
    for (int top = cellSize; top < labPatch.rows - cellSize; top += cellSize) {
        for (int left = cellSize; left < labPatch.cols - cellSize; left += cellSize, ++cell) {
            for (int y = top; y < top + cellSize; ++y) {
                const uchar* pixel = labPatch.ptr<uchar>(y) + 3 * left;
                for (int x = 0; x < cellSize; ++x, pixel += 3) {
                    const int colour = colours.nearest(pixel[0], pixel[1], pixel[2]);
                    histograms.at<float>(colour, cell) += share;
                }
            }
        }
    }
}

}  // namespace velmora
