#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

namespace velmora {

// The cell-feature grid of one image patch: gradient-orientation histograms per cell,
// then block-normalised, then projected to 31 values per cell.
struct HogCellMap {
    int cellsX = 0;
    int cellsY = 0;
    int featuresPerCell = 0;
    // Cell-major: the vector of cell (row i, column j) starts at (i * cellsX + j) *
    // featuresPerCell.
    std::vector<float> values;

    // How a pixel at one offset inside its cell shares its vote with the neighbour cell.
    struct AxisShare {
        float own = 0.0f;
        float neighbour = 0.0f;
        int step = 0;  // -1: the previous cell, +1: the next one
    };

    // Working arrays kept between calls, so refilling a map of the same size allocates nothing.
    struct Scratch {
        std::vector<float> magnitude;
        std::vector<int> bin;
        std::vector<float> rowDx;
        std::vector<float> rowDy;
        std::vector<float> rowBest;
        std::vector<AxisShare> shares;
        std::vector<float> energy;
        std::vector<float> next;
    } scratch;
};

// Fills `map` with 27 values per cell (9 contrast-insensitive bins, then 18 sensitive ones)
// for an 8-bit patch of 1 or 3 channels: cellsX = width / cellSize, cellsY = height / cellSize.
void computeCellHistograms(const cv::Mat& patch, int cellSize, HogCellMap& map);

// Normalises every interior cell by its four 2x2 block norms (108 values per cell), clips
// the values at `clip` and drops the outer ring of cells. A map of fewer than three cells in
// a direction is left with a non-positive size there.
void normalizeCellBlocks(HogCellMap& map, float clip);

// Reduces the 108 normalised values of each cell to 31: 18 sensitive bins, 9 insensitive
// bins and 4 block energies.
void projectCellFeatures(HogCellMap& map);

}  // namespace velmora
