/*
 * Turns an image patch into gradient features per cell in three steps that must run in order:
 * histograms, block normalisation, projection. Each step reads the map the previous one left, and
 * the featuresPerCell value tells the next step which layout it holds. Pixel gradients and
 * intermediate results live in the map's scratch arrays; the last two steps write into a second
 * buffer and swap it with the values.
 */
#include "tracking/kcf/fhog.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora {

namespace {

constexpr int kOrientations = 9;
constexpr int kHistogramValues = 3 * kOrientations;  // 9 insensitive + 18 sensitive
constexpr int kNormalisedValues = 4 * kHistogramValues;
// 18 sensitive bins, 9 insensitive bins and 4 sums, one per block norm: 31 values.
constexpr int kProjectedValues = 2 * kOrientations + kOrientations + 4;

// Unit vectors at multiples of 20 degrees. The opposite half of the circle needs no entries,
// because negating a projection gives the projection on the opposite direction.
struct DirectionTable {
    std::array<float, kOrientations + 1> cosine{};
    std::array<float, kOrientations + 1> sine{};
};

const DirectionTable& directions() {
    // Built on the first call; initialisation of a local static is safe even when several threads
    // arrive together.
    static const DirectionTable table = [] {
        DirectionTable t;
        constexpr float kStep = 0.34906587f;  // pi / 9
        for (int s = 0; s <= kOrientations; ++s) {
            const float angle = static_cast<float>(s) * kStep;
            t.cosine[s] = static_cast<float>(std::cos(angle));
            t.sine[s] = static_cast<float>(std::sin(angle));
        }
        return t;
    }();
    return table;
}

// Gradient of one pixel row (all pixels but the first and last) from the channel whose
// gradient is strongest, the first one on ties; `square` gets its squared magnitude.
template <int Channels>
void strongestGradients(const uchar* above, const uchar* row, const uchar* below, int count,
                        float* __restrict gx, float* __restrict gy, float* __restrict square) {
    for (int i = 0; i < count; ++i) {
        // Output 0 belongs to pixel 1, so the pixel to its left exists; with count = width - 2 the
        // read to the right ends at the last pixel of the row.
        const int at = (i + 1) * Channels;
        float bestDx = static_cast<float>(row[at + Channels] - row[at - Channels]);
        float bestDy = static_cast<float>(below[at] - above[at]);
        float bestSquare = bestDx * bestDx + bestDy * bestDy;
        for (int c = 1; c < Channels; ++c) {
            const float dx = static_cast<float>(row[at + c + Channels] - row[at + c - Channels]);
            const float dy = static_cast<float>(below[at + c] - above[at + c]);
            // Integer gradients: comparing squares orders the magnitudes exactly.
            const float candidate = dx * dx + dy * dy;
            const bool stronger = candidate > bestSquare;
            bestDx = stronger ? dx : bestDx;
            bestDy = stronger ? dy : bestDy;
            bestSquare = stronger ? candidate : bestSquare;
        }
        gx[i] = bestDx;
        gy[i] = bestDy;
        square[i] = bestSquare;
    }
}

// Magnitude and sensitive orientation bin (0..17) of every pixel off the patch border, from
// the strongest channel; the bin is the direction with the largest projection, the earlier
// direction on ties. Border entries are left as they are. Works a row at a time over flat
// arrays so that the compiler can vectorise the loops.
void measureGradients(const cv::Mat& patch, HogCellMap::Scratch& scratch) {
    const int width = patch.cols;
    const int height = patch.rows;
    scratch.magnitude.resize(static_cast<size_t>(width) * height);
    scratch.bin.resize(scratch.magnitude.size());
    const int inner = width - 2;
    // A patch narrower than three pixels has no inner pixels. The arrays are already sized, and
    // the voting loop skips border pixels, so their unset entries are never used.
    if (inner <= 0) return;
    scratch.rowDx.resize(inner);
    scratch.rowDy.resize(inner);
    scratch.rowBest.resize(inner);
    float* __restrict gx = scratch.rowDx.data();
    float* __restrict gy = scratch.rowDy.data();
    float* __restrict best = scratch.rowBest.data();
    const DirectionTable& dir = directions();
    for (int y = 1; y < height - 1; ++y) {
        const uchar* above = patch.ptr<uchar>(y - 1);
        const uchar* row = patch.ptr<uchar>(y);
        const uchar* below = patch.ptr<uchar>(y + 1);
        if (patch.channels() == 3) {
            strongestGradients<3>(above, row, below, inner, gx, gy, best);
        } else {
            strongestGradients<1>(above, row, below, inner, gx, gy, best);
        }
        float* magnitude = scratch.magnitude.data() + static_cast<size_t>(y) * width + 1;
        // The roots must be taken here, because the loops below reuse the same row array for the
        // largest projection.
        for (int i = 0; i < inner; ++i)
            magnitude[i] = std::sqrt(best[i]);

        int* __restrict bin = scratch.bin.data() + static_cast<size_t>(y) * width + 1;
        for (int i = 0; i < inner; ++i) {
            // Starting from direction 0 with its sign kept lets the first round settle the sign.
            // For gx = -10, gy = 0 the start is -10; at s = 0 the negated projection 10 is larger,
            // so the bin becomes 9 and the best value 10.
            best[i] = dir.cosine[0] * gx[i] + dir.sine[0] * gy[i];
            bin[i] = 0;
        }
        for (int s = 0; s < kOrientations; ++s) {
            const float cosine = dir.cosine[s];
            const float sine = dir.sine[s];
            for (int i = 0; i < inner; ++i) {
                const float d = cosine * gx[i] + sine * gy[i];
                // Both cannot hold at once: from the first direction on, best[i] >= 0.
                const bool along = d > best[i];
                const bool against = -d > best[i];
                const float largest = along ? d : best[i];
                best[i] = against ? -d : largest;
                const int chosen = along ? s : bin[i];
                bin[i] = against ? s + kOrientations : chosen;
            }
        }
    }
}

// Bilinear shares of a pixel at each offset inside its cell: its own cell's and that of the
// neighbour cell in the direction `step`.
void fillAxisShares(int cellSize, std::vector<HogCellMap::AxisShare>& shares) {
    shares.resize(cellSize);
    const int half = cellSize / 2;
    for (int t = 0; t < cellSize; ++t) {
        float a, b;
        if (t < half) {
            // Here a is the distance from the pixel centre to the middle of its own cell, and b
            // the distance to the middle of the neighbour cell. For cells of 4 and t = 0 they are
            // 1.5 and 2.5.
            a = static_cast<float>(half) - static_cast<float>(t) - 0.5f;
            b = static_cast<float>(half) + static_cast<float>(t) + 0.5f;
            shares[t].step = -1;
        } else {
            a = static_cast<float>(t) - static_cast<float>(half) + 0.5f;
            b = static_cast<float>(half) - static_cast<float>(t) - 0.5f +
                static_cast<float>(cellSize);
            shares[t].step = 1;
        }
        // The shares reduce to b / (a + b) and a / (a + b), so they sum to 1 and the nearer cell
        // gets more: 0.625 and 0.375 for distances 1.5 and 2.5.
        const float shared = a * b / (a + b);
        shares[t].own = 1.0f / a * shared;
        shares[t].neighbour = 1.0f / b * shared;
    }
}

// Adds one vote to both histograms of a cell: the direction folded to half a circle in values
// 0..8, and the full direction in values 9..26. Bin 12 goes to values 3 and 21.
void vote(float* cell, int bin, float amount) {
    cell[bin < kOrientations ? bin : bin - kOrientations] += amount;
    cell[kOrientations + bin] += amount;
}

}  // namespace

void computeCellHistograms(const cv::Mat& patch, int cellSize, HogCellMap& map) {
    CV_Assert(patch.depth() == CV_8U && (patch.channels() == 1 || patch.channels() == 3));
    CV_Assert(cellSize > 0);
    const int width = patch.cols;
    const int height = patch.rows;
    // The division rounds down, so leftover pixels at the right and bottom belong to no cell and
    // cast no votes.
    map.cellsX = width / cellSize;
    map.cellsY = height / cellSize;
    map.featuresPerCell = kHistogramValues;
    // Votes are added up, so a reused map has to start from zero.
    map.values.assign(static_cast<size_t>(map.cellsX) * map.cellsY * kHistogramValues, 0.0f);
    measureGradients(patch, map.scratch);

    fillAxisShares(cellSize, map.scratch.shares);
    const std::vector<HogCellMap::AxisShare>& w = map.scratch.shares;
    const auto cellAt = [&map](int i, int j) {
        return map.values.data() + (static_cast<size_t>(i) * map.cellsX + j) * kHistogramValues;
    };
    for (int i = 0; i < map.cellsY; ++i) {
        for (int j = 0; j < map.cellsX; ++j) {
            float* own = cellAt(i, j);
            for (int ii = 0; ii < cellSize; ++ii) {
                const int y = i * cellSize + ii;
                // Border pixels have no gradient, and their scratch entries may hold values from
                // an earlier patch.
                if (y <= 0 || y >= height - 1) continue;
                const int ni = i + w[ii].step;
                // A neighbour outside the grid gets nothing, and its share is dropped rather than
                // given to another cell.
                float* rowNeighbour = ni >= 0 && ni < map.cellsY ? cellAt(ni, j) : nullptr;
                const float* magnitude = &map.scratch.magnitude[static_cast<size_t>(y) * width];
                const int* bins = &map.scratch.bin[static_cast<size_t>(y) * width];
                for (int jj = 0; jj < cellSize; ++jj) {
                    const int x = j * cellSize + jj;
                    if (x <= 0 || x >= width - 1) continue;
                    const float r = magnitude[x];
                    const int bin = bins[x];
                    const int nj = j + w[jj].step;
                    float* columnNeighbour = nj >= 0 && nj < map.cellsX ? cellAt(i, nj) : nullptr;
                    // Each of up to four cells gets the product of its row and column shares. For
                    // the corner pixel of a cell of 4 that is 0.390625 here, 0.234375 for each
                    // side neighbour and 0.140625 for the diagonal one, 1 in total.
                    vote(own, bin, r * w[ii].own * w[jj].own);
                    if (rowNeighbour) vote(rowNeighbour, bin, r * w[ii].neighbour * w[jj].own);
                    if (columnNeighbour)
                        vote(columnNeighbour, bin, r * w[ii].own * w[jj].neighbour);
                    if (rowNeighbour && columnNeighbour) {
                        vote(cellAt(ni, nj), bin, r * w[ii].neighbour * w[jj].neighbour);
                    }
                }
            }
        }
    }
}

void normalizeCellBlocks(HogCellMap& map, float clip) {
    CV_Assert(map.featuresPerCell == kHistogramValues);
    const int cellsX = map.cellsX;
    const int cellsY = map.cellsY;
    std::vector<float>& energy = map.scratch.energy;
    energy.resize(static_cast<size_t>(cellsX) * cellsY);
    // The energy uses the nine insensitive values alone; the norms made from it scale the
    // sensitive values too.
    for (size_t cell = 0; cell < energy.size(); ++cell) {
        const float* v = map.values.data() + cell * kHistogramValues;
        float sum = 0.0f;
        for (int b = 0; b < kOrientations; ++b)
            sum += v[b] * v[b];
        energy[cell] = sum;
    }

    // Each cell needs neighbours on all sides, so the outer ring is lost. Two or fewer cells in a
    // direction give a size of zero or less, and the output is then empty.
    const int outX = cellsX - 2;
    const int outY = cellsY - 2;
    std::vector<float>& out = map.scratch.next;
    out.resize(outX > 0 && outY > 0 ? static_cast<size_t>(outX) * outY * kNormalisedValues : 0);
    // Keeps the division defined in flat areas, where all four energies are zero and the results
    // become 0.
    constexpr float kEpsilon = 1.1920929e-7f;
    const auto e = [&energy, cellsX](int i, int j) {
        return energy[static_cast<size_t>(i) * cellsX + j];
    };
    for (int i = 1; i <= cellsY - 2; ++i) {
        for (int j = 1; j <= cellsX - 2; ++j) {
            // The four 2x2 blocks that contain this cell: below right, above right, below left and
            // above left.
            const std::array<float, 4> norms = {
                std::sqrt(e(i, j) + e(i, j + 1) + e(i + 1, j) + e(i + 1, j + 1)) + kEpsilon,
                std::sqrt(e(i, j) + e(i, j + 1) + e(i - 1, j) + e(i - 1, j + 1)) + kEpsilon,
                std::sqrt(e(i, j) + e(i, j - 1) + e(i + 1, j) + e(i + 1, j - 1)) + kEpsilon,
                std::sqrt(e(i, j) + e(i, j - 1) + e(i - 1, j) + e(i - 1, j - 1)) + kEpsilon,
            };
            const float* in =
                map.values.data() + (static_cast<size_t>(i) * cellsX + j) * kHistogramValues;
            float* dst =
                out.data() + (static_cast<size_t>(i - 1) * outX + (j - 1)) * kNormalisedValues;
            // The output holds 4 x 9 insensitive values first and 4 x 18 sensitive ones from index
            // 36 on, grouped by norm. The fixed offsets in projectCellFeatures depend on this
            // layout.
            for (int n = 0; n < 4; ++n) {
                for (int b = 0; b < kOrientations; ++b) {
                    dst[n * kOrientations + b] = std::min(in[b] / norms[n], clip);
                }
                for (int b = 0; b < 2 * kOrientations; ++b) {
                    dst[4 * kOrientations + n * 2 * kOrientations + b] =
                        std::min(in[kOrientations + b] / norms[n], clip);
                }
            }
        }
    }
    // Swapping avoids a copy, and the old buffer serves as the output of the next step.
    map.values.swap(out);
    map.cellsX = outX;
    map.cellsY = outY;
    map.featuresPerCell = kNormalisedValues;
}

void projectCellFeatures(HogCellMap& map) {
    CV_Assert(map.featuresPerCell == kNormalisedValues);
    // The count comes from the vector, not from cellsX * cellsY, since two negative sizes would
    // give a positive product; an empty map yields 0 cells.
    const size_t cells = map.values.size() / kNormalisedValues;
    std::vector<float>& out = map.scratch.next;
    out.resize(cells * kProjectedValues);
    // This is 0.5: the four normalised versions of a bin are added and halved, so four values of
    // 0.2 give 0.4.
    const float half = 1.0f / std::sqrt(4.0f);
    const float eighteenth = 1.0f / std::sqrt(18.0f);
    for (size_t cell = 0; cell < cells; ++cell) {
        const float* v = map.values.data() + cell * kNormalisedValues;
        float* dst = out.data() + cell * kProjectedValues;
        for (int b = 0; b < 18; ++b)
            dst[b] = half * (v[36 + b] + v[54 + b] + v[72 + b] + v[90 + b]);
        for (int b = 0; b < 9; ++b)
            dst[18 + b] = half * (v[b] + v[9 + b] + v[18 + b] + v[27 + b]);
        // Sums the 18 sensitive values under one norm, which tells how strong the cell is against
        // that block.
        for (int n = 0; n < 4; ++n) {
            float sum = 0.0f;
            for (int b = 0; b < 18; ++b)
                sum += v[36 + 18 * n + b];
            dst[27 + n] = eighteenth * sum;
        }
    }
    map.values.swap(out);
    map.featuresPerCell = kProjectedValues;
}

}  // namespace velmora
