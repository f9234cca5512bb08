#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include <opencv2/core.hpp>

#include "tracking/sskcf/position_climb.h"
#include "tracking/sskcf/spatial_kernel.h"

namespace {

using velmora::BlockMaps;
using velmora::ClimbSettings;
using velmora::PositionClimb;
using Map = zent::CTypedMatrix<double>;

const cv::Rect kRegion(30, 20, 60, 50);

const Map& kernelOf(int kind) {
    return velmora::spatialKernel(kind);
}

// `count` maps of the region's size, each filled with `fill`.
std::vector<Map> filledMaps(int count, double fill = 0.0) {
    return std::vector<Map>(count, Map(kRegion.height, kRegion.width, fill));
}

// Sets the map value at image position `at` in every map.
void mark(std::vector<Map>& maps, cv::Point at, double value) {
    for (Map& map : maps)
        map.rowPtrs[at.y - kRegion.y][at.x - kRegion.x] = value;
}

TEST(BoxScoreTest, EachBoxPixelReadsTheMapOfItsBlock) {
    // With uniform weights a box scores the number of its pixels in the blocks whose maps
    // hold 1. A 5-row box puts rows 0-2 in the upper block (i * 2 / 5 == 0), a 4-row box rows
    // 0-1, a 5-column box columns 0-2 in the left block and a 4-column box columns 0-1.
    const struct {
        int gridRows, gridCols;
        std::vector<double> fills;  // one per block
        cv::Size box;
        double score;
    } cases[] = {
        {2, 1, {1, 0}, {4, 5}, 3 * 4},  {2, 1, {0, 1}, {4, 5}, 2 * 4},
        {2, 1, {1, 1}, {4, 5}, 5 * 4},  {2, 1, {1, 0}, {3, 4}, 2 * 3},
        {1, 2, {1, 0}, {4, 3}, 2 * 3},  {1, 2, {1, 0}, {5, 3}, 3 * 3},
        {1, 2, {0, 1}, {5, 3}, 2 * 3},  {2, 2, {0, 0, 0, 1}, {5, 5}, 2 * 2},
        {1, 1, {0.5}, {7, 1}, 0.5 * 7}, {2, 1, {1, 0}, {1, 1}, 1},
    };
    for (const auto& c : cases) {
        std::vector<Map> maps;
        for (const double fill : c.fills)
            maps.emplace_back(kRegion.height, kRegion.width, fill);
        const BlockMaps blocks{maps, c.gridRows, c.gridCols, kRegion};
        PositionClimb climb;
        EXPECT_DOUBLE_EQ(climb.boxScore(blocks, kernelOf(velmora::kUniformKernel),
                                        kRegion.tl() + cv::Point(3, 4), c.box),
                         c.score)
            << c.gridRows << "x" << c.gridCols << " grid, box " << c.box;
    }
}

TEST(BoxScoreTest, KernelWeightsStretchOverTheBoxAndOnePixelSidesUseTheCentre) {
    // One marked pixel: the score is the Epanechnikov weight where the pixel falls in the box.
    const struct {
        cv::Size box;
        cv::Point pixel;  // inside the box
        double weight;
    } cases[] = {
        {{5, 5}, {2, 2}, 0.75},               // centre
        {{5, 5}, {0, 2}, 0.0},                // left edge on the disc's rim
        {{5, 5}, {1, 2}, 0.75 * (1 - 0.25)},  // half way out
        {{1, 5}, {0, 2}, 0.75},               // one pixel wide: the centre column
        {{1, 5}, {0, 1}, 0.75 * (1 - 0.25)},
        {{5, 1}, {3, 0}, 0.75 * (1 - 0.25)},  // one pixel high: the centre row
        {{1, 1}, {0, 0}, 0.75},
    };
    for (const auto& c : cases) {
        std::vector<Map> maps = filledMaps(2);
        const cv::Point topLeft = kRegion.tl() + cv::Point(10, 10);
        mark(maps, topLeft + c.pixel, 2.0);
        const BlockMaps blocks{maps, 2, 1, kRegion};
        PositionClimb climb;
        EXPECT_DOUBLE_EQ(
            climb.boxScore(blocks, kernelOf(velmora::kEpanechnikovKernel), topLeft, c.box),
            2.0 * c.weight)
            << c.box << " " << c.pixel;
    }
}

TEST(BoxScoreTest, RefusesABoxReachingOutOfTheRegion) {
    std::vector<Map> maps = filledMaps(2);
    const BlockMaps blocks{maps, 2, 1, kRegion};
    PositionClimb climb;
    const Map& kernel = kernelOf(velmora::kUniformKernel);
    EXPECT_THROW(climb.boxScore(blocks, kernel, kRegion.br() - cv::Point(4, 4), {5, 5}),
                 cv::Exception);
    EXPECT_THROW(climb.boxScore(blocks, kernel, kRegion.tl() - cv::Point(1, 0), {5, 5}),
                 cv::Exception);
    EXPECT_NO_THROW(climb.boxScore(blocks, kernel, kRegion.br() - cv::Point(5, 5), {5, 5}));
}

ClimbSettings epanechnikovClimb(int maxIterations = 100) {
    return {&kernelOf(velmora::kEpanechnikovKernel), 16, maxIterations};
}

TEST(PositionClimbTest, ClimbsToTheTopLeftThatCentresTheBoxOnABump) {
    // A smooth bump centred at image (70, 38); a 9 x 7 box centred on it has its top-left at
    // (66, 35). Starting points up to 30 pixels away along both axes reach it.
    std::vector<Map> maps = filledMaps(2);
    for (int y = 0; y < kRegion.height; ++y) {
        for (int x = 0; x < kRegion.width; ++x) {
            const double dx = kRegion.x + x - 70.0, dy = kRegion.y + y - 38.0;
            for (Map& map : maps)
                map.rowPtrs[y][x] = std::exp(-(dx * dx + dy * dy) / 200.0);
        }
    }
    const BlockMaps blocks{maps, 2, 1, kRegion};
    // The box climbs from the whole pixel nearest its start (halves up) to (66, 35) and keeps
    // the fraction of a pixel it started at.
    const struct {
        cv::Point2f start, found;
    } cases[] = {{{66, 35}, {66, 35}},
                 {{40.25f, 22.5f}, {66.25f, 34.5f}},
                 {{75.75f, 59}, {65.75f, 35}},
                 {{31, 60}, {66, 35}}};
    for (const auto& c : cases) {
        PositionClimb climb;
        const cv::Rect2f found =
            climb.climbToBestPosition(blocks, epanechnikovClimb(), {c.start.x, c.start.y, 9, 7});
        EXPECT_EQ(found.tl(), c.found) << c.start;
        EXPECT_EQ(found.size(), cv::Size2f(9, 7));
    }
}

TEST(PositionClimbTest, EqualScoresGoToTheEarlierRowThenTheLeftColumn) {
    // Two marked pixels that a 5 x 5 box, starting with its top-left at (50, 40), can centre
    // on the cross of candidates: both score 0.75.
    const struct {
        const char* name;
        cv::Point first, second;  // top-left positions that centre the box on a marked pixel
        cv::Point2f found;
    } cases[] = {
        {"upper arm against right arm", {50, 30}, {62, 40}, {50, 30}},
        {"right arm against upper arm", {62, 40}, {50, 30}, {50, 30}},
        {"upper against lower arm", {50, 52}, {50, 28}, {50, 28}},
        {"left against right arm", {60, 40}, {38, 40}, {38, 40}},
        // The box moves only to a strictly better position.
        {"the start against the left arm", {44, 40}, {50, 40}, {50, 40}},
        {"the start against the right arm", {50, 40}, {58, 40}, {50, 40}},
    };
    for (const auto& c : cases) {
        std::vector<Map> maps = filledMaps(2);
        mark(maps, c.first + cv::Point(2, 2), 1.0);
        mark(maps, c.second + cv::Point(2, 2), 1.0);
        PositionClimb climb;
        const cv::Rect2f found =
            climb.climbToBestPosition({maps, 2, 1, kRegion}, epanechnikovClimb(), {50, 40, 5, 5});
        EXPECT_EQ(found.tl(), c.found) << c.name;
    }
}

// On a flat map no position is better than the box's own: it stays, fraction and all, where a
// climb that took the first of equal candidates walked 16 pixels up per step.
TEST(PositionClimbTest, AFlatMapLeavesTheBoxWhereItIs) {
    const std::vector<Map> maps = filledMaps(2, 0.5);
    for (const cv::Rect2f box : {cv::Rect2f(50, 40, 5, 5), cv::Rect2f(49.9f, 40.6f, 9, 7),
                                 cv::Rect2f(44.5f, 39.4f, 9, 7)}) {
        PositionClimb climb;
        EXPECT_EQ(climb.climbToBestPosition({maps, 2, 1, kRegion}, epanechnikovClimb(), box), box);
    }
}

TEST(PositionClimbTest, StepsAtMostTheRadiusPerIterationAndStopsAtTheIterationLimit) {
    // Scores rise to the right and fall away from the start's row: each step takes the end
    // of the cross's right arm.
    std::vector<Map> maps = filledMaps(2);
    for (Map& map : maps)
        for (int y = 0; y < map.rows; ++y)
            for (int x = 0; x < map.cols; ++x)
                map.rowPtrs[y][x] = x - std::abs(y - 12);
    const BlockMaps blocks{maps, 2, 1, kRegion};
    // Offsets of the top-left run from 0 to 60 - 5 - 1 = 54.
    const struct {
        int iterations;
        float x;
    } cases[] = {{0, 31}, {1, 47}, {2, 63}, {3, 79}, {4, 84}, {100, 84}};
    for (const auto& c : cases) {
        PositionClimb climb;
        const cv::Rect2f found =
            climb.climbToBestPosition(blocks, epanechnikovClimb(c.iterations), {31, 30, 5, 5});
        EXPECT_EQ(found.x, c.x) << c.iterations << " iterations";
        EXPECT_EQ(found.y, 30.0f);
    }
}

TEST(PositionClimbTest, LeavesTheBoxWhereItDoesNotFitOrHasNoPixels) {
    std::vector<Map> maps = filledMaps(2, 0.0);
    mark(maps, {47, 30}, 1.0);  // a pull upwards
    const BlockMaps blocks{maps, 2, 1, kRegion};
    const cv::Rect2f boxes[] = {
        {35, 25, 61, 10},      // wider than the region
        {35, 25, 10, 50},      // as tall as the region: no offset left
        {35, 25, 59.5f, 10},   // fits only with less than a pixel to spare
        {45, 35, 0.4f, 0.4f},  // rounds to no pixel
    };
    for (const cv::Rect2f& box : boxes) {
        PositionClimb climb;
        EXPECT_EQ(climb.climbToBestPosition(blocks, epanechnikovClimb(), box), box) << box;
    }
    PositionClimb climb;  // the same pull moves a box that fits
    EXPECT_EQ(climb.climbToBestPosition(blocks, epanechnikovClimb(), {45, 35, 5, 5}).tl(),
              cv::Point2f(45, 28));
}

}  // namespace
