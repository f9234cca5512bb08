/*
 * Checks how a box id becomes a drawing colour: ids from 0 up index a palette of 28 colours and
 * wrap round at its end, while negative ids share one default colour that can be replaced.
 */
#include <gtest/gtest.h>

#include "view/color_generator.h"

namespace velmora {
namespace {

TEST(ColorGeneratorTest, IdsPickPaletteColoursWithWrapAround) {
    const ColorGenerator colors;
    EXPECT_EQ(colors.count(), 28);
    EXPECT_EQ(colors.color_for(0), cv::Scalar(255, 255, 0, 0));
    EXPECT_EQ(colors.color_for(28), cv::Scalar(255, 255, 0, 0));
    EXPECT_EQ(colors.color_for(27), cv::Scalar(192, 64, 0, 0));
    EXPECT_EQ(colors.color_for(3), cv::Scalar(0, 128, 255, 0));
    EXPECT_EQ(colors.color_for(31), colors.color_for(3));
    EXPECT_EQ(colors.color_for(11), cv::Scalar(255, 255, 255, 0));
    // 28015 leaves 15 when divided by 28, so this is palette colour 15.
    EXPECT_EQ(colors.color_for(28 * 1000 + 15), cv::Scalar(255, 0, 0, 0));
}

TEST(ColorGeneratorTest, BoxesWithoutIdTakeTheDefaultColour) {
    ColorGenerator colors;
    EXPECT_EQ(colors.color_for(-1), cv::Scalar(0, 255, 0, 0));
    colors.set_default_color(cv::Scalar(255, 0, 0, 0));
    EXPECT_EQ(colors.color_for(-7), cv::Scalar(255, 0, 0, 0));
    // Replacing the default must leave the palette as it was.
    EXPECT_EQ(colors.color_for(0), cv::Scalar(255, 255, 0, 0));
}

}  // namespace
}  // namespace velmora
