#pragma once

#include <span>
#include <vector>

#include <opencv2/core/types.hpp>

#include "zent/typed_matrix.h"

namespace velmora {

// Object probability maps of a search region, one per block of a gridRows x gridCols split of
// the box: a box pixel in block k is read from map k. Every map has the region's size.
struct BlockMaps {
    std::span<const zent::CTypedMatrix<double>> maps;
    int gridRows = 1;
    int gridCols = 1;
    cv::Rect region;  // image rectangle the maps cover
};

// How the climb moves and weighs a box.
struct ClimbSettings {
    const zent::CTypedMatrix<double>* kernel = nullptr;  // 201 x 201 table kernel, not owned
    int stepRadius = 16;  // half-length of the cross of candidate positions
    int maxIterations = 100;
};

// Moves a box of fixed size over block maps, by a cross-shaped hill climb, to the position
// whose kernel-weighted sum of map values is locally highest. Each position is scored at most
// once per climb; working memory is kept between climbs.
class PositionClimb {
  public:
    // Returns the box (size and fraction of a pixel unchanged) moved by whole pixels from the
    // whole pixel nearest its own (halves up) to the best top-left found there. The box moves
    // only to a strictly better position; among equal better ones the earlier row wins, then
    // the column further left. A box that stays, that does not fit in the region, or whose
    // rounded width or height is 0, is returned unchanged.
    cv::Rect2f climbToBestPosition(const BlockMaps& maps, const ClimbSettings& settings,
                                   const cv::Rect2f& box);

    // Kernel-weighted sum of the map values under a box of `size` (rounded pixels) whose
    // top-left is at image position `topLeft`. The box must lie inside the region.
    double boxScore(const BlockMaps& maps, const zent::CTypedMatrix<double>& kernel,
                    cv::Point topLeft, cv::Size size);

  private:
    // Kernel weights and grid blocks of every pixel of a box of `size`.
    void prepareBox(const BlockMaps& maps, const zent::CTypedMatrix<double>& kernel, cv::Size size);
    double scoreAt(const BlockMaps& maps, int regionRow, int regionCol) const;

    const zent::CTypedMatrix<double>* kernel_ = nullptr;
    cv::Size size_;
    int gridRows_ = 0, gridCols_ = 0;
    std::vector<double> weights_;       // size_.height rows of size_.width weights
    std::vector<int> rowBlockStart_;    // per box row: index of its first block
    std::vector<int> columnSegments_;   // gridCols + 1 column bounds of the column blocks
    zent::CTypedMatrix<double> cache_;  // score per top-left offset, NaN until scored
};

}  // namespace velmora
