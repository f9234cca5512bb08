#include "tracking/kcf/fhog.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora {

namespace {

constexpr int kOrientations = 9;
constexpr int kHistogramValues = 3 * kOrientations;  // 9 insensitive + 18 sensitive
constexpr int kNormalisedValues = 4 * kHistogramValues;
constexpr int kProjectedValues = 2 * kOrientations + kOrientations + 4;

struct DirectionTable {
    std::array<float, kOrientations + 1> cosine{};
    std::array<float, kOrientations + 1> sine{};
};

const DirectionTable& directions() {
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

// Sensitive orientation bin (0..17) of a gradient: the direction with the largest projection.
int orientationBin(float dx, float dy) {
    const DirectionTable& dir = directions();
    float best = dir.cosine[0] * dx + dir.sine[0] * dy;
    int bin = 0;
    for (int s = 0; s < kOrientations; ++s) {
        const float d = dir.cosine[s] * dx + dir.sine[s] * dy;
        if (d > best) {
            best = d;
            bin = s;
        } else if (-d > best) {
            best = -d;
            bin = s + kOrientations;
        }
    }
    return bin;
}

// Magnitude and sensitive bin of every pixel off the patch border, from the channel with the
// strongest gradient (the first one on ties). Border entries are left as they are.
void measureGradients(const cv::Mat& patch, HogCellMap::Scratch& scratch) {
    const int width = patch.cols;
    const int height = patch.rows;
    const int channels = patch.channels();
    scratch.magnitude.resize(static_cast<size_t>(width) * height);
    scratch.bin.resize(scratch.magnitude.size());
    for (int y = 1; y < height - 1; ++y) {
        const uchar* above = patch.ptr<uchar>(y - 1);
        const uchar* row = patch.ptr<uchar>(y);
        const uchar* below = patch.ptr<uchar>(y + 1);
        float* magnitude = scratch.magnitude.data() + static_cast<size_t>(y) * width;
        int* bin = scratch.bin.data() + static_cast<size_t>(y) * width;
        for (int x = 1; x < width - 1; ++x) {
            const int at = x * channels;
            float bestDx = 0.0f, bestDy = 0.0f, bestSquare = -1.0f;
            for (int c = 0; c < channels; ++c) {
                const float dx =
                    static_cast<float>(row[at + channels + c] - row[at - channels + c]);
                const float dy = static_cast<float>(below[at + c] - above[at + c]);
                const float square = dx * dx + dy * dy;
                // Integer gradients: comparing squares orders the magnitudes exactly.
                if (square > bestSquare) {
                    bestSquare = square;
                    bestDx = dx;
                    bestDy = dy;
                }
            }
            magnitude[x] = std::sqrt(bestSquare);
            bin[x] = orientationBin(bestDx, bestDy);
        }
    }
}

// Bilinear share of a pixel at offset t inside its cell between the cell and one neighbour.
struct AxisWeights {
    std::vector<float> own;
    std::vector<float> neighbour;
    std::vector<int> direction;  // -1: previous cell, +1: next cell
};

AxisWeights axisWeights(int cellSize) {
    AxisWeights w;
    const int half = cellSize / 2;
    for (int t = 0; t < cellSize; ++t) {
        float a, b;
        if (t < half) {
            a = static_cast<float>(half) - static_cast<float>(t) - 0.5f;
            b = static_cast<float>(half) + static_cast<float>(t) + 0.5f;
            w.direction.push_back(-1);
        } else {
            a = static_cast<float>(t) - static_cast<float>(half) + 0.5f;
            b = static_cast<float>(half) - static_cast<float>(t) - 0.5f +
                static_cast<float>(cellSize);
            w.direction.push_back(1);
        }
        const float shared = a * b / (a + b);
        w.own.push_back(1.0f / a * shared);
        w.neighbour.push_back(1.0f / b * shared);
    }
    return w;
}

void vote(float* cell, int bin, float amount) {
    cell[bin % kOrientations] += amount;
    cell[kOrientations + bin] += amount;
}

}  // namespace

void computeCellHistograms(const cv::Mat& patch, int cellSize, HogCellMap& map) {
    CV_Assert(patch.depth() == CV_8U && (patch.channels() == 1 || patch.channels() == 3));
    CV_Assert(cellSize > 0);
    const int width = patch.cols;
    const int height = patch.rows;
    map.cellsX = width / cellSize;
    map.cellsY = height / cellSize;
    map.featuresPerCell = kHistogramValues;
    map.values.assign(static_cast<size_t>(map.cellsX) * map.cellsY * kHistogramValues, 0.0f);
    measureGradients(patch, map.scratch);

    const AxisWeights w = axisWeights(cellSize);
    const auto cellAt = [&map](int i, int j) {
        return map.values.data() + (static_cast<size_t>(i) * map.cellsX + j) * kHistogramValues;
    };
    for (int i = 0; i < map.cellsY; ++i) {
        for (int j = 0; j < map.cellsX; ++j) {
            for (int ii = 0; ii < cellSize; ++ii) {
                const int y = i * cellSize + ii;
                if (y <= 0 || y >= height - 1) continue;
                const int ni = i + w.direction[ii];
                const bool rowNeighbour = ni >= 0 && ni < map.cellsY;
                for (int jj = 0; jj < cellSize; ++jj) {
                    const int x = j * cellSize + jj;
                    if (x <= 0 || x >= width - 1) continue;
                    const size_t pixel = static_cast<size_t>(y) * width + x;
                    const float r = map.scratch.magnitude[pixel];
                    const int bin = map.scratch.bin[pixel];
                    const int nj = j + w.direction[jj];
                    const bool columnNeighbour = nj >= 0 && nj < map.cellsX;
                    vote(cellAt(i, j), bin, r * w.own[ii] * w.own[jj]);
                    if (rowNeighbour) vote(cellAt(ni, j), bin, r * w.neighbour[ii] * w.own[jj]);
                    if (columnNeighbour) vote(cellAt(i, nj), bin, r * w.own[ii] * w.neighbour[jj]);
                    if (rowNeighbour && columnNeighbour) {
                        vote(cellAt(ni, nj), bin, r * w.neighbour[ii] * w.neighbour[jj]);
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
    for (size_t cell = 0; cell < energy.size(); ++cell) {
        const float* v = map.values.data() + cell * kHistogramValues;
        float sum = 0.0f;
        for (int b = 0; b < kOrientations; ++b)
            sum += v[b] * v[b];
        energy[cell] = sum;
    }

    const int outX = cellsX - 2;
    const int outY = cellsY - 2;
    std::vector<float>& out = map.scratch.next;
    out.resize(outX > 0 && outY > 0 ? static_cast<size_t>(outX) * outY * kNormalisedValues : 0);
    constexpr float kEpsilon = 1.1920929e-7f;
    const auto e = [&energy, cellsX](int i, int j) {
        return energy[static_cast<size_t>(i) * cellsX + j];
    };
    for (int i = 1; i <= cellsY - 2; ++i) {
        for (int j = 1; j <= cellsX - 2; ++j) {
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
    map.values.swap(out);
    map.cellsX = outX;
    map.cellsY = outY;
    map.featuresPerCell = kNormalisedValues;
}

void projectCellFeatures(HogCellMap& map) {
    CV_Assert(map.featuresPerCell == kNormalisedValues);
    const size_t cells = map.values.size() / kNormalisedValues;
    std::vector<float>& out = map.scratch.next;
    out.resize(cells * kProjectedValues);
    const float half = 1.0f / std::sqrt(4.0f);
    const float eighteenth = 1.0f / std::sqrt(18.0f);
    for (size_t cell = 0; cell < cells; ++cell) {
        const float* v = map.values.data() + cell * kNormalisedValues;
        float* dst = out.data() + cell * kProjectedValues;
        for (int b = 0; b < 18; ++b)
            dst[b] = half * (v[36 + b] + v[54 + b] + v[72 + b] + v[90 + b]);
        for (int b = 0; b < 9; ++b)
            dst[18 + b] = half * (v[b] + v[9 + b] + v[18 + b] + v[27 + b]);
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
