/*
 * Checks the gradient histogram features step by step on patches whose gradients are known. One
 * HogCellMap goes through three calls in a fixed order, each rewriting it in place: the cell
 * histograms hold 27 values per cell, normalising turns them into 108 and drops the outer ring of
 * cells, and projecting reduces those to 31. The colour name histograms are a separate path from a
 * Lab image, but cover the same inner cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "tracking/kcf/colour_names.h"
#include "tracking/kcf/fhog.h"

namespace velmora {
namespace {

constexpr int kCell = 4;

// Sum of one histogram bin over all cells of a 27-value map.
float binMass(const HogCellMap& map, int bin) {
    float sum = 0.0f;
    // Cells are stored one after another, so stepping by the cell's length visits the same bin in
    // each of them.
    for (size_t at = bin; at < map.values.size(); at += map.featuresPerCell)
        sum += map.values[at];
    return sum;
}

// Sum of all 27 bins of the cells in one cell column.
float columnMass(const HogCellMap& map, int column) {
    float sum = 0.0f;
    for (int i = 0; i < map.cellsY; ++i) {
        // Cells lie row by row with 27 values each, so the map has to come straight from
        // computeCellHistograms.
        const float* cell = &map.values[(static_cast<size_t>(i) * map.cellsX + column) * 27];
        sum = std::accumulate(cell, cell + 27, sum);
    }
    return sum;
}

cv::Mat randomPatch(cv::Size size, int type, unsigned seed) {
    cv::Mat patch(size, type);
    cv::RNG rng(seed);
    rng.fill(patch, cv::RNG::UNIFORM, 0, 256);
    return patch;
}

TEST(FhogTest, UniformPatchGivesZerosInEveryStep) {
    for (const int type : {CV_8UC1, CV_8UC3}) {
        HogCellMap map;
        computeCellHistograms(cv::Mat(24, 24, type, cv::Scalar::all(90)), kCell, map);
        // NaN is not equal to 0, so this comparison, repeated after each step, also catches a
        // division by a zero norm.
        EXPECT_TRUE(
            std::all_of(map.values.begin(), map.values.end(), [](float v) { return v == 0.0f; }));
        normalizeCellBlocks(map, 0.2f);
        EXPECT_TRUE(
            std::all_of(map.values.begin(), map.values.end(), [](float v) { return v == 0.0f; }));
        projectCellFeatures(map);
        ASSERT_EQ(map.values.size(), 4u * 4u * 31u);
        EXPECT_TRUE(
            std::all_of(map.values.begin(), map.values.end(), [](float v) { return v == 0.0f; }));
    }
}

TEST(FhogTest, GridShrinksByTheRingAndColourNamesMatchItsCells) {
    const cv::Mat patch = randomPatch({24, 24}, CV_8UC3, 3);
    HogCellMap map;
    computeCellHistograms(patch, kCell, map);
    EXPECT_EQ(map.cellsX, 6);
    EXPECT_EQ(map.cellsY, 6);
    EXPECT_EQ(map.featuresPerCell, 27);
    EXPECT_EQ(map.values.size(), 6u * 6u * 27u);
    normalizeCellBlocks(map, 0.2f);
    // Cells on the rim lack some of the neighbours that normalising needs, so 6 x 6 cells shrink
    // to 4 x 4.
    EXPECT_EQ(map.cellsX, 4);
    EXPECT_EQ(map.cellsY, 4);
    // Four block norms times 27 values. Projecting leaves 18 directions, 9 orientations and 4
    // block sums: 31.
    EXPECT_EQ(map.featuresPerCell, 108);
    EXPECT_EQ(map.values.size(), 4u * 4u * 108u);
    projectCellFeatures(map);
    EXPECT_EQ(map.cellsX, 4);
    EXPECT_EQ(map.cellsY, 4);
    EXPECT_EQ(map.featuresPerCell, 31);
    EXPECT_EQ(map.values.size(), 4u * 4u * 31u);

    cv::Mat lab, names;
    cv::cvtColor(patch, lab, cv::COLOR_BGR2Lab);
    computeLabCellHistograms(lab, kCell, labPalette(), names);
    // One row per palette colour and one column per inner cell, here 4 * 4. A column holds shares
    // of the cell's pixels and so sums to 1.
    EXPECT_EQ(names.rows, 15);
    EXPECT_EQ(names.cols, 16);
    for (int cell = 0; cell < names.cols; ++cell) {
        EXPECT_NEAR(cv::sum(names.col(cell))[0], 1.0, 1e-5) << "cell " << cell;
    }
}

TEST(FhogTest, TooFewCellsLeaveANonPositiveGrid) {
    HogCellMap map;
    computeCellHistograms(randomPatch({40, 8}, CV_8UC1, 4), kCell, map);
    normalizeCellBlocks(map, 0.2f);
    // The patch is 40 wide and 8 high: 10 x 2 cells, less one on each side, leave 8 x 0. Callers
    // have to check for a grid without cells, as no error is raised.
    EXPECT_EQ(map.cellsX, 8);
    EXPECT_EQ(map.cellsY, 0);
    EXPECT_TRUE(map.values.empty());
}

// A patch whose every pixel has the gradient (2a, 2b): intensity 128 + a*x + b*y.
struct DirectionCase {
    int a;
    int b;
    int sensitiveBin;
};

void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << "gradient (" << 2 * c.a << ", " << 2 * c.b << ")";
}

class FhogDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(FhogDirectionTest, AllVotesFallInTheNearestDirectionBin) {
    const DirectionCase c = GetParam();
    cv::Mat patch(16, 16, CV_8UC1);
    for (int y = 0; y < patch.rows; ++y) {
        // The cast clips nothing for the slopes used: the extremes over the 16 x 16 pixels are 248
        // for (4, 4) and 38 for (-4, -2). Clipping would flatten the slope and change the
        // gradient.
        for (int x = 0; x < patch.cols; ++x)
            patch.at<uchar>(y, x) = cv::saturate_cast<uchar>(128 + c.a * x + c.b * y);
    }
    HogCellMap map;
    computeCellHistograms(patch, kCell, map);
    for (int bin = 0; bin < 27; ++bin) {
        // Bins 0-8 ignore the gradient's sign and bins 9-26 keep it, in steps of 20 degrees.
        // Direction 16, at 320 degrees, therefore votes in 16 % 9 = 7 and in 9 + 16 = 25.
        const bool expected = bin == c.sensitiveBin % 9 || bin == 9 + c.sensitiveBin;
        if (expected) {
            EXPECT_GT(binMass(map, bin), 0.0f) << "bin " << bin;
        } else {
            // Exactly 0 is expected: a vote goes wholly to the nearest direction and is not shared
            // with the next one.
            EXPECT_EQ(binMass(map, bin), 0.0f) << "bin " << bin;
        }
    }
    EXPECT_FLOAT_EQ(binMass(map, c.sensitiveBin % 9), binMass(map, 9 + c.sensitiveBin));
}

INSTANTIATE_TEST_SUITE_P(Directions, FhogDirectionTest,
                         ::testing::Values(DirectionCase{5, 0, 0},       // +x
                                           DirectionCase{-5, 0, 9},      // -x: bins 9 and 0
                                           DirectionCase{4, 4, 2},       // 45 degrees -> 40
                                           DirectionCase{2, 4, 3},       // 63 degrees -> 60
                                           DirectionCase{-4, 4, 7},      // 135 degrees -> 140
                                           DirectionCase{4, -4, 16},     // 315 degrees -> 320
                                           DirectionCase{-4, -2, 10}));  // 207 degrees -> 200

TEST(FhogTest, TheStrongestChannelDecidesTheDirectionAndTheFirstWinsTies) {
    // Channel 0 rises along x (bin 0), channel 2 falls along x (bin 9).
    const auto patchWithSlopes = [](int rising, int falling) {
        cv::Mat patch(16, 16, CV_8UC3, cv::Scalar::all(0));
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Neither slope wraps around in a byte: with a slope of 10 the channels end at 150
                // and 50. The middle channel is constant and has no gradient to vote with.
                patch.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uchar>(rising * x), 77,
                                                      static_cast<uchar>(200 - falling * x));
            }
        }
        return patch;
    };
    HogCellMap map;
    computeCellHistograms(patchWithSlopes(3, 10), kCell, map);
    EXPECT_EQ(binMass(map, 9 + 0), 0.0f);
    EXPECT_GT(binMass(map, 9 + 9), 0.0f);
    // Directions 0 and 9 share bin 0 once the sign is dropped, so this mass depends on the winning
    // strength alone. The swapped slopes have the same winner's strength of 10 and must give the
    // same mass.
    const float strongMass = binMass(map, 0);

    computeCellHistograms(patchWithSlopes(10, 3), kCell, map);
    EXPECT_GT(binMass(map, 9 + 0), 0.0f);
    EXPECT_EQ(binMass(map, 9 + 9), 0.0f);
    EXPECT_FLOAT_EQ(binMass(map, 0), strongMass);

    computeCellHistograms(patchWithSlopes(6, 6), kCell, map);
    EXPECT_GT(binMass(map, 9 + 0), 0.0f);
    EXPECT_EQ(binMass(map, 9 + 9), 0.0f);
}

// Only pixel column x0 has a gradient: the pattern 0 .. 0 at x <= x0, then v, 0, v, 0, ...
cv::Mat singleGradientColumn(int width, int height, int x0) {
    cv::Mat patch(height, width, CV_8UC1, cv::Scalar(0));
    // A pixel's gradient is the difference of its two neighbours. At x0 that is 100 - 0; further
    // right both neighbours are equal, 0 and 0 or 100 and 100, and cancel.
    for (int x = x0 + 1; x < width; x += 2)
        patch.col(x).setTo(100);
    return patch;
}

TEST(FhogTest, AGradientColumnSplitsItsVotesByTheInterpolationWeights) {
    // A vote is shared by distance to the cell centres. Offset 0 has its pixel centre at 0.5,
    // which is 1.5 from the cell's centre at 2, so the neighbour gets 1.5 / 4 = 0.375 and the cell
    // keeps 0.625.
    const float own[] = {0.625f, 0.875f, 0.875f, 0.625f};
    // Pixels in the left half share with the cell to the left, those in the right half with the
    // one to the right.
    const int neighbour[] = {-1, -1, 1, 1};
    const int cellColumn = 3;
    for (int offset = 0; offset < kCell; ++offset) {
        HogCellMap map;
        computeCellHistograms(singleGradientColumn(32, 20, cellColumn * kCell + offset), kCell,
                              map);
        const float ownMass = columnMass(map, cellColumn);
        const float neighbourMass = columnMass(map, cellColumn + neighbour[offset]);
        // Comparing shares and not sums cancels the pixel count and the weighting along the rows.
        EXPECT_NEAR(ownMass / (ownMass + neighbourMass), own[offset], 1e-6) << "offset " << offset;
        for (int column = 0; column < map.cellsX; ++column) {
            if (column != cellColumn && column != cellColumn + neighbour[offset]) {
                EXPECT_EQ(columnMass(map, column), 0.0f)
                    << "offset " << offset << " column " << column;
            }
        }
        // Each voting pixel has magnitude 100, all along +x.
        EXPECT_EQ(binMass(map, 9 + 0), binMass(map, 0));
    }
}

TEST(FhogTest, NormalisedValuesClipAtExactlyTheClipValue) {
    const cv::Mat patch = singleGradientColumn(32, 20, 13);
    HogCellMap unclipped;
    computeCellHistograms(patch, kCell, unclipped);
    // A limit this high is out of reach, which gives the plain quotients as a reference.
    normalizeCellBlocks(unclipped, 1e6f);
    const float largest = *std::max_element(unclipped.values.begin(), unclipped.values.end());
    // Without a value above the limit the comparison below would pass even if nothing were
    // clipped.
    ASSERT_GT(largest, 0.2f);

    HogCellMap clipped;
    computeCellHistograms(patch, kCell, clipped);
    normalizeCellBlocks(clipped, 0.2f);
    EXPECT_EQ(*std::max_element(clipped.values.begin(), clipped.values.end()), 0.2f);
    for (size_t i = 0; i < clipped.values.size(); ++i) {
        // Clipping is the last operation on a value: rescaling afterwards would also change the
        // values below the limit.
        EXPECT_EQ(clipped.values[i], std::min(unclipped.values[i], 0.2f)) << i;
    }
}

TEST(FhogTest, NormalisationUsesTheFourBlocksAroundEachCellAndProjectionSumsThem) {
    const cv::Mat patch = randomPatch({28, 24}, CV_8UC1, 11);
    HogCellMap histograms;
    computeCellHistograms(patch, kCell, histograms);
    const int cellsX = histograms.cellsX;
    const auto energy = [&](int i, int j) {
        const float* h = &histograms.values[(static_cast<size_t>(i) * cellsX + j) * 27];
        float e = 0.0f;
        // Only the 9 unsigned bins enter the energy, although the norm divides all 27 values.
        for (int b = 0; b < 9; ++b)
            e += h[b] * h[b];
        return e;
    };

    HogCellMap map = histograms;
    normalizeCellBlocks(map, 1e6f);
    ASSERT_EQ(map.cellsX, 5);
    ASSERT_EQ(map.cellsY, 4);
    HogCellMap projected = map;
    projectCellFeatures(projected);

    // Rows 1-4 and columns 1-5 are the inner cells of the 7 x 6 grid. Input is read at (i, j) but
    // output at (i - 1, j - 1), since the ring is gone there.
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 5; ++j) {
            // The four 2 x 2 blocks that contain the cell, in the order the output stores them:
            // right and below, right and above, left and below, left and above.
            const float norms[4] = {
                std::sqrt(energy(i, j) + energy(i, j + 1) + energy(i + 1, j) +
                          energy(i + 1, j + 1)),
                std::sqrt(energy(i, j) + energy(i, j + 1) + energy(i - 1, j) +
                          energy(i - 1, j + 1)),
                std::sqrt(energy(i, j) + energy(i, j - 1) + energy(i + 1, j) +
                          energy(i + 1, j - 1)),
                std::sqrt(energy(i, j) + energy(i, j - 1) + energy(i - 1, j) +
                          energy(i - 1, j - 1)),
            };
            const float* h = &histograms.values[(static_cast<size_t>(i) * cellsX + j) * 27];
            const float* v = &map.values[(static_cast<size_t>(i - 1) * 5 + (j - 1)) * 108];
            const float* p = &projected.values[(static_cast<size_t>(i - 1) * 5 + (j - 1)) * 31];
            float blockSums[4] = {0, 0, 0, 0};
            for (int n = 0; n < 4; ++n) {
                // The unsigned bins of all four norms come first, in 0-35, and the signed ones
                // follow from 36: norm 2 with signed bin 3 is value 36 + 36 + 3 = 75.
                for (int b = 0; b < 9; ++b)
                    EXPECT_NEAR(v[9 * n + b], h[b] / norms[n], 1e-5f);
                for (int b = 0; b < 18; ++b) {
                    EXPECT_NEAR(v[36 + 18 * n + b], h[9 + b] / norms[n], 1e-5f);
                    blockSums[n] += h[9 + b] / norms[n];
                }
            }
            for (int b = 0; b < 18; ++b) {
                const float sum =
                    h[9 + b] * (1 / norms[0] + 1 / norms[1] + 1 / norms[2] + 1 / norms[3]);
                // Projection puts the 18 signed bins first, the reverse of the input order. Each
                // is the sum over the four norms times 0.5, which is 1 / sqrt(4).
                EXPECT_NEAR(p[b], 0.5f * sum, 1e-5f);
            }
            for (int b = 0; b < 9; ++b) {
                const float sum =
                    h[b] * (1 / norms[0] + 1 / norms[1] + 1 / norms[2] + 1 / norms[3]);
                EXPECT_NEAR(p[18 + b], 0.5f * sum, 1e-5f);
            }
            for (int n = 0; n < 4; ++n)
                EXPECT_NEAR(p[27 + n], blockSums[n] / std::sqrt(18.0f), 1e-5f);
        }
    }
}

TEST(FhogTest, ColourNamesCountEachCellsPixelsByTheirNearestPaletteColour) {
    const cv::Mat palette = labPalette();
    ASSERT_EQ(palette.rows, 15);
    const auto paletteColour = [&palette](int index) {
        const float* e = palette.ptr<float>(index);
        return cv::Vec3b(cv::saturate_cast<uchar>(e[0]), cv::saturate_cast<uchar>(e[1]),
                         cv::saturate_cast<uchar>(e[2]));
    };
    // Left half near colour 7 (dark), right half near colour 13; one cell of 16 pixels split
    // 12 : 4 between colours 8 and 11.
    cv::Mat lab(24, 32, CV_8UC3, paletteColour(7));
    lab.colRange(16, 32).setTo(paletteColour(13));
    // Pixels 4-7 in both directions form grid cell (1, 1), which is inner cell 0 once the ring is
    // dropped. The next line repaints one of its four rows, leaving 12 / 16 = 0.75 for colour 8
    // and 0.25 for colour 11.
    lab(cv::Rect(4, 4, 4, 4)).setTo(paletteColour(8));
    lab(cv::Rect(4, 7, 4, 1)).setTo(paletteColour(11));

    cv::Mat names;
    computeLabCellHistograms(lab, kCell, palette, names);
    ASSERT_EQ(names.cols, 6 * 4);
    for (int cell = 0; cell < names.cols; ++cell) {
        const int column = cell % 6;
        cv::Mat expected = cv::Mat::zeros(15, 1, CV_32F);
        if (cell == 0) {
            expected.at<float>(8) = 0.75f;
            expected.at<float>(11) = 0.25f;
        } else {
            // Inner columns 0-2 cover pixels 4-15. The colour border at pixel 16 falls on a cell
            // border, so no other cell mixes colours.
            expected.at<float>(column < 3 ? 7 : 13) = 1.0f;
        }
        EXPECT_EQ(cv::norm(names.col(cell), expected, cv::NORM_INF), 0.0) << "cell " << cell;
    }
}

}  // namespace
}  // namespace velmora
