#include <gtest/gtest.h>

#include <string>

#include <opencv2/core.hpp>

#include "export/mosaic.h"
#include "support/export_fixture.h"

namespace velmora {
namespace {

// The seed is fixed, so each run gets the same pixels and a failure can be repeated. The upper
// bound of the fill is exclusive, which gives values from 0 to 255.
cv::Mat noise(cv::Size size) {
    cv::Mat image(size, CV_8UC3);
    cv::RNG rng(7);
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    return image;
}

struct MosaicCase {
    const char* name;
    cv::Size image;
    BoxRect box;
    cv::Rect region;  // the box clipped to the image
    cv::Size block;
    cv::Size grid;  // blocks across and down
};

class MosaicTest : public ::testing::TestWithParam<MosaicCase> {};

// Over noise, every block of the grid is one colour and neighbouring blocks differ, so the
// blocks have exactly the expected size and number; nothing outside the region changes.
TEST_P(MosaicTest, FillsTheClippedBoxWithBlocksOfTheExpectedSize) {
    const MosaicCase& c = GetParam();
    const cv::Mat original = noise(c.image);
    cv::Mat image = original.clone();
    pixelate_box(image, c.box);

    // The blocks must tile the region without a remainder, or the loops below would leave a strip
    // unchecked.
    ASSERT_EQ(c.block.width * c.grid.width, c.region.width);
    ASSERT_EQ(c.block.height * c.grid.height, c.region.height);
    for (int row = 0; row < c.grid.height; ++row) {
        for (int column = 0; column < c.grid.width; ++column) {
            SCOPED_TRACE("block " + std::to_string(column) + "," + std::to_string(row));
            const cv::Rect cell(c.region.x + column * c.block.width,
                                c.region.y + row * c.block.height, c.block.width, c.block.height);
            EXPECT_TRUE(testing::uniform(image(cell)));
            const cv::Vec3b colour = image.at<cv::Vec3b>(cell.y, cell.x);
            if (column > 0) {
                // One pixel to the left of the cell is already the neighbouring block. Equal
                // colours there would mean that the blocks are larger than expected.
                EXPECT_NE(colour, image.at<cv::Vec3b>(cell.y, cell.x - 1));
            }
            if (row > 0) {
                EXPECT_NE(colour, image.at<cv::Vec3b>(cell.y - 1, cell.x));
            }
        }
    }
    // With the original region pasted back, any difference that is left must lie outside the
    // region.
    cv::Mat restored = image.clone();
    original(c.region).copyTo(restored(c.region));
    EXPECT_EQ(cv::norm(restored, original, cv::NORM_INF), 0);
}

// The block size follows the shorter side: 5 across gives one column of 5-pixel blocks, 40 gives
// 10-pixel blocks, and 300 gives ten blocks of 30. Clipping comes first: a 50 x 50 box at (-10,
// -20) ends at (40, 30), so a region of 40 x 30 is left and makes 4 by 3 blocks.
INSTANTIATE_TEST_SUITE_P(
    Cases, MosaicTest,
    ::testing::Values(
        MosaicCase{"Narrow5x40", {64, 64}, {10, 12, 5, 40}, {10, 12, 5, 40}, {5, 5}, {1, 8}},
        MosaicCase{"Medium40x60", {80, 80}, {7, 9, 40, 60}, {7, 9, 40, 60}, {10, 10}, {4, 6}},
        MosaicCase{
            "Large300x300", {320, 320}, {10, 5, 300, 300}, {10, 5, 300, 300}, {30, 30}, {10, 10}},
        MosaicCase{"Small8x6IsOneBlock", {32, 32}, {3, 4, 8, 6}, {3, 4, 8, 6}, {8, 6}, {1, 1}},
        MosaicCase{
            "ClippedAtTopLeft", {64, 64}, {-10, -20, 50, 50}, {0, 0, 40, 30}, {10, 10}, {4, 3}},
        MosaicCase{"ClippedAtBottomRight",
                   {64, 48},
                   {34, 28, 100, 100},
                   {34, 28, 30, 20},
                   {10, 10},
                   {3, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MosaicTest, LeavesRegionsOfOnePixelAcrossOrOutsideTheImageAlone) {
    const cv::Mat original = noise({40, 30});
    // In this image of 40 x 30, the box at x = 39 is clipped to a single column, and the one at x
    // = -20 ends at -10, outside the image.
    for (const BoxRect box : {BoxRect{5, 5, 1, 20}, BoxRect{5, 5, 20, 1}, BoxRect{39, 5, 10, 10},
                              BoxRect{50, 50, 10, 10}, BoxRect{-20, 0, 10, 10}}) {
        SCOPED_TRACE(std::to_string(box.x) + "," + std::to_string(box.y));
        cv::Mat image = original.clone();
        pixelate_box(image, box);
        EXPECT_EQ(cv::norm(image, original, cv::NORM_INF), 0);
    }
}

TEST(MosaicTest, ShrinkFactorFollowsTheShorterSide) {
    // Up to 9 pixels the side shrinks to one block, from 10 to 100 to a tenth, and beyond that to
    // ten blocks: 400 gives 10 / 400 = 0.025.
    const struct {
        int side;
        double factor;
    } cases[] = {{2, 0.5},   {9, 1.0 / 9},      {10, 0.1},   {55, 0.1},
                 {100, 0.1}, {101, 10.0 / 101}, {400, 0.025}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(mosaic_shrink_factor(c.side), c.factor) << c.side;
    }
}

}  // namespace
}  // namespace velmora
