#include "tracking/sskcf/position_climb.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <opencv2/core.hpp>

#include "tracking/sskcf/spatial_kernel.h"

namespace velmora {

namespace {

constexpr double kNotScored = std::numeric_limits<double>::quiet_NaN();
constexpr double kLowestScore = -1e8;

void requireMaps(const BlockMaps& maps) {
    CV_Assert(maps.gridRows > 0 && maps.gridCols > 0);
    CV_Assert(maps.maps.size() >= static_cast<size_t>(maps.gridRows) * maps.gridCols);
    for (const zent::CTypedMatrix<double>& map : maps.maps)
        CV_Assert(map.rows == maps.region.height && map.cols == maps.region.width);
}

}  // namespace

void PositionClimb::prepareBox(const BlockMaps& maps, const zent::CTypedMatrix<double>& kernel,
                               cv::Size size) {
    if (kernel_ == &kernel && size_ == size && gridRows_ == maps.gridRows &&
        gridCols_ == maps.gridCols)
        return;
    kernel_ = &kernel;
    size_ = size;
    gridRows_ = maps.gridRows;
    gridCols_ = maps.gridCols;
    weights_.resize(static_cast<size_t>(size.width) * size.height);
    rowBlockStart_.resize(size.height);
    for (int i = 0; i < size.height; ++i) {
        const double* kernelRow = kernel.rowPtrs[spatialKernelIndex(i, size.height)];
        double* weights = weights_.data() + static_cast<size_t>(i) * size.width;
        for (int j = 0; j < size.width; ++j)
            weights[j] = kernelRow[spatialKernelIndex(j, size.width)];
        rowBlockStart_[i] = gridCols_ * (i * gridRows_ / size.height);
    }
    // Column block c holds the box columns [columnSegments_[c], columnSegments_[c + 1]).
    columnSegments_.assign(gridCols_ + 1, size.width);
    for (int j = size.width - 1; j >= 0; --j)
        columnSegments_[j * gridCols_ / size.width] = j;
    for (int c = gridCols_ - 1; c >= 0; --c)
        columnSegments_[c] = std::min(columnSegments_[c], columnSegments_[c + 1]);
}

double PositionClimb::scoreAt(const BlockMaps& maps, int regionRow, int regionCol) const {
    double sum = 0.0;
    for (int i = 0; i < size_.height; ++i) {
        const double* weights = weights_.data() + static_cast<size_t>(i) * size_.width;
        for (int c = 0; c < gridCols_; ++c) {
            const double* values =
                maps.maps[rowBlockStart_[i] + c].rowPtrs[regionRow + i] + regionCol;
            for (int j = columnSegments_[c]; j < columnSegments_[c + 1]; ++j)
                sum += values[j] * weights[j];
        }
    }
    return sum;
}

double PositionClimb::boxScore(const BlockMaps& maps, const zent::CTypedMatrix<double>& kernel,
                               cv::Point topLeft, cv::Size size) {
    requireMaps(maps);
    const cv::Rect& region = maps.region;
    CV_Assert(size.width >= 0 && size.height >= 0 && topLeft.x >= region.x &&
              topLeft.y >= region.y && topLeft.x + size.width <= region.x + region.width &&
              topLeft.y + size.height <= region.y + region.height);
    prepareBox(maps, kernel, size);
    return scoreAt(maps, topLeft.y - region.y, topLeft.x - region.x);
}

cv::Rect2f PositionClimb::climbToBestPosition(const BlockMaps& maps, const ClimbSettings& settings,
                                              const cv::Rect2f& box) {
    CV_Assert(settings.kernel != nullptr);
    requireMaps(maps);
    // Top-left offsets inside the region at which the whole box fits.
    const int columns = static_cast<int>(static_cast<float>(maps.region.width) - box.width);
    const int rows = static_cast<int>(static_cast<float>(maps.region.height) - box.height);
    if (columns <= 0 || rows <= 0) return box;
    const cv::Size size(cvRound(box.width), cvRound(box.height));
    if (size.width <= 0 || size.height <= 0) return box;  // no pixel to score
    prepareBox(maps, *settings.kernel, size);
    cache_.create(rows, columns, kNotScored);

    // The whole-pixel position nearest the box (halves up); truncating would read a box at 99.9
    // as standing at 99.
    const int startX = static_cast<int>(std::floor(box.x + 0.5f)) - maps.region.x;
    const int startY = static_cast<int>(std::floor(box.y + 0.5f)) - maps.region.y;
    int cx = startX, cy = startY;
    const auto scoreOf = [&](int row, int col) {
        double& score = cache_.rowPtrs[row][col];
        if (std::isnan(score)) score = scoreAt(maps, row, col);
        return score;
    };
    const int radius = settings.stepRadius;
    for (int iteration = 0; iteration < settings.maxIterations; ++iteration) {
        // Only a strictly better position moves the box: on a flat map it stays.
        const bool inside = cx >= 0 && cx < columns && cy >= 0 && cy < rows;
        double best = inside ? scoreOf(cy, cx) : kLowestScore;
        int dx = 0, dy = 0;
        const auto consider = [&](int row, int col) {
            if (col < 0 || col >= columns) return;
            const double score = scoreOf(row, col);
            if (score > best) {
                best = score;
                dx = col - cx;
                dy = row - cy;
            }
        };
        // The cross through the current position, in row order, each row left to right.
        for (int row = std::max(0, cy - radius); row <= std::min(rows - 1, cy + radius); ++row) {
            if (row != cy) {
                consider(row, cx);
                continue;
            }
            for (int col = cx - radius; col <= cx + radius; ++col)
                consider(row, col);
        }
        if (dx == 0 && dy == 0) break;
        cx += dx;
        cy += dy;
    }
    // The climb decides by how many whole pixels the box moves; the fraction of a pixel the
    // correlation tracker placed it at stays.
    return {box.x + static_cast<float>(cx - startX), box.y + static_cast<float>(cy - startY),
            box.width, box.height};
}

}  // namespace velmora
