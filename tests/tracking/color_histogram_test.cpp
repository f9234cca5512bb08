/*
 * Checks the colour histogram and its spatial kernel against values worked out by hand. Most cases
 * paint a small image in flat colours, build a histogram over a region, and read single bins
 * through block(), where the slot after the bins holds the block's total weight. Bins are shares
 * of that weight, so a flat region gives exactly 1 in one bin. The later cases combine two
 * histograms, as a posterior map or as a blend.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include <opencv2/core.hpp>

#include "tracking/sskcf/color_histogram.h"
#include "tracking/sskcf/spatial_kernel.h"

namespace {

using velmora::CColorHistogram;

// 16 levels for each of three channels: 16 * 16 * 16.
constexpr int kColourBins = 4096;

CColorHistogram configured(int type, int kernelKind, int gridRows = 1, int gridCols = 1) {
    CColorHistogram histogram;
    histogram.configure(type, kernelKind, gridRows, gridCols);
    return histogram;
}

double binSum(const CColorHistogram& histogram, int block) {
    // The range ends before the total slot; with it included, a normalised block would not sum to
    // 1.
    const double* bins = histogram.block(block);
    return std::accumulate(bins, bins + histogram.binCount(), 0.0);
}

TEST(SpatialKernelTest, UniformIsOneAndEpanechnikovFallsToZeroAtTheDiscEdge) {
    const auto& uniform = velmora::spatialKernel(velmora::kUniformKernel);
    const auto& epanechnikov = velmora::spatialKernel(velmora::kEpanechnikovKernel);
    ASSERT_EQ(uniform.rows, 201);
    ASSERT_EQ(epanechnikov.cols, 201);
    EXPECT_EQ(uniform.rowPtrs[0][200], 1.0);
    EXPECT_EQ(uniform.rowPtrs[100][100], 1.0);
    EXPECT_DOUBLE_EQ(epanechnikov.rowPtrs[100][100], 0.75);
    // Entry 150 lies 50 from the centre at 100, half the radius, so the squared distance is 0.25
    // and the weight 0.5625.
    EXPECT_DOUBLE_EQ(epanechnikov.rowPtrs[100][150], 0.75 * (1 - 0.25));
    EXPECT_DOUBLE_EQ(epanechnikov.rowPtrs[0][100], 0.0);  // on the disc's edge
    for (const auto& [row, col] :
         std::array<std::pair<int, int>, 4>{{{0, 0}, {0, 200}, {200, 0}, {200, 200}}})
        EXPECT_EQ(epanechnikov.rowPtrs[row][col], 0.0);
    // Comparing addresses shows that a second request returns the same table and does not build
    // another. The histogram's kernel pointer relies on that in the reconfiguring test below.
    EXPECT_EQ(&velmora::spatialKernel(velmora::kEpanechnikovKernel), &epanechnikov);  // shared
    EXPECT_THROW(velmora::spatialKernel(1), cv::Exception);
}

// A side stretched over the table keeps the kernel centred: positions the same distance from
// either end read mirror entries. Truncating the stretched position read every position a
// little nearer the start, moving the weights' centre up to half an entry towards the far end.
TEST(SpatialKernelTest, AStretchedSideReadsMirrorEntriesFromEitherEnd) {
    // Length 401 is the delicate one: position 1 maps to 200 * 1 / 400 = 0.5 and its mirror to
    // 199.5. Rounding both halves up would give 1 + 200 = 201, so ties have to round in opposite
    // directions here.
    for (const int length : {2, 3, 7, 30, 61, 80, 99, 100, 201, 250, 401, 512}) {
        EXPECT_EQ(velmora::spatialKernelIndex(0, length), 0) << length;
        EXPECT_EQ(velmora::spatialKernelIndex(length - 1, length), 200) << length;
        for (int at = 0; at < length; ++at) {
            ASSERT_EQ(velmora::spatialKernelIndex(at, length) +
                          velmora::spatialKernelIndex(length - 1 - at, length),
                      200)
                << length << " " << at;
        }
    }
    // 200 * 1 / 3 = 66.7 reads entry 67, not 66; 200 * 36 / 99 = 72.7 reads 73.
    EXPECT_EQ(velmora::spatialKernelIndex(1, 4), 67);
    EXPECT_EQ(velmora::spatialKernelIndex(36, 100), 73);
    // A side of one pixel has no span to stretch, since length - 1 is 0, and takes the centre
    // entry instead of dividing.
    EXPECT_EQ(velmora::spatialKernelIndex(0, 1), 100);
}

TEST(ColorHistogramTest, QuantisesBlueGreenRedAndGrayPixels) {
    const struct {
        cv::Scalar colour;
        // Blue counts in ones, green in sixteens and red in 256s, with each channel divided by 16
        // first: full green is 15 * 16 = 240 and full red 15 * 256 = 3840. The colour (15, 15, 15)
        // still falls in bin 0, because every channel is below 16.
        int bin;
    } colourCases[] = {{{255, 0, 0}, 15},
                       {{0, 0, 255}, 3840},
                       {{0, 255, 0}, 240},
                       {{16, 32, 48}, 1 + 2 * 16 + 3 * 256},
                       {{15, 15, 15}, 0}};
    for (const auto& c : colourCases) {
        CColorHistogram histogram = configured(CColorHistogram::kColour, velmora::kUniformKernel);
        histogram.buildWeighted(cv::Mat(3, 3, CV_8UC3, c.colour), {0, 0, 3, 3});
        // Nine pixels of weight 1 fall in one bin, which is normalised to 1, while the total keeps
        // the unnormalised 9.
        EXPECT_DOUBLE_EQ(histogram.block(0)[c.bin], 1.0) << c.colour;
        EXPECT_DOUBLE_EQ(histogram.block(0)[kColourBins], 9.0);  // the block's total
    }
    CColorHistogram gray = configured(CColorHistogram::kGray, velmora::kUniformKernel);
    gray.buildWeighted(cv::Mat(2, 2, CV_8UC1, cv::Scalar(200)), {0, 0, 2, 2});
    // 200 / 16 = 12 in whole numbers. Gray storage is 16 bins plus the total, hence the size of 17
    // below.
    EXPECT_DOUBLE_EQ(gray.block(0)[12], 1.0);
    EXPECT_TRUE(gray.colourBins.empty());
    EXPECT_EQ(gray.grayBins.size(), 17u);
}

TEST(ColorHistogramTest, GridRowsSplitTheRegionByIntegerDivision) {
    // Rows 0-4 are blue, rows 5-9 red; the 2 x 1 grid must put each colour in its own block.
    cv::Mat image(12, 6, CV_8UC3, cv::Scalar(0, 255, 0));
    image.rowRange(1, 6).setTo(cv::Scalar(255, 0, 0));
    image.rowRange(6, 11).setTo(cv::Scalar(0, 0, 255));
    CColorHistogram histogram = configured(CColorHistogram::kColour, velmora::kUniformKernel, 2, 1);
    // The region starts at (1, 1), so image rows 1-5 and 6-10 become its rows 0-4 and 5-9. Each
    // block weighs 5 rows * 4 columns = 20; a pixel of the green border counted by mistake would
    // push the share in the expected bin below 1.
    histogram.buildWeighted(image, {1, 1, 4, 10});
    EXPECT_DOUBLE_EQ(histogram.block(0)[15], 1.0);
    EXPECT_DOUBLE_EQ(histogram.block(1)[3840], 1.0);
    EXPECT_DOUBLE_EQ(histogram.block(0)[kColourBins], 20.0);
    EXPECT_DOUBLE_EQ(histogram.block(1)[kColourBins], 20.0);
}

TEST(ColorHistogramTest, EpanechnikovWeightsFollowTheRegionRelativePosition) {
    // A 201 x 201 region maps one to one onto the kernel: the centre pixel weighs 0.75 and
    // the corners nothing.
    cv::Mat image(203, 203, CV_8UC1, cv::Scalar(0));
    image.at<uchar>(101, 101) = 255;  // centre of the region at (1, 1)
    image.at<uchar>(1, 1) = 128;      // its corners
    image.at<uchar>(201, 201) = 128;
    CColorHistogram histogram = configured(CColorHistogram::kGray, velmora::kEpanechnikovKernel);
    histogram.buildWeighted(image, {1, 1, 201, 201});
    const auto& kernel = velmora::spatialKernel(velmora::kEpanechnikovKernel);
    // With a one to one mapping the region's total weight is the sum of the whole table. The
    // centre pixel, alone in bin 15, therefore holds 0.75 / total, and the two corner pixels in
    // bin 8 add 0.
    const double total = std::accumulate(kernel.data, kernel.data + kernel.elementCount(), 0.0);
    EXPECT_NEAR(histogram.block(0)[16], total, 1e-9);
    EXPECT_NEAR(histogram.block(0)[15], 0.75 / total, 1e-12);
    EXPECT_EQ(histogram.block(0)[8], 0.0);
}

TEST(ColorHistogramTest, OnePixelWideOrHighRegionsUseTheKernelCentre) {
    cv::Mat row(1, 5, CV_8UC1);
    for (int x = 0; x < 5; ++x)
        row.at<uchar>(0, x) = static_cast<uchar>(16 * x);
    CColorHistogram histogram = configured(CColorHistogram::kGray, velmora::kEpanechnikovKernel);
    histogram.buildWeighted(row, {0, 0, 5, 1});
    // Columns 0, 50, 100, 150, 200 of the kernel's middle row.
    const double weights[] = {0.0, 0.5625, 0.75, 0.5625, 0.0};
    // 1.875 is the sum of the five weights, so bin 2 ends at 0.75 / 1.875 = 0.4.
    for (int bin = 0; bin < 5; ++bin)
        EXPECT_NEAR(histogram.block(0)[bin], weights[bin] / 1.875, 1e-12) << bin;

    // Reuses the histogram to show that a build starts afresh: bin 2 held 0.4 and must now hold
    // everything.
    histogram.buildWeighted(row, {2, 0, 1, 1});
    EXPECT_DOUBLE_EQ(histogram.block(0)[2], 1.0);
}

TEST(ColorHistogramTest, BuildsWithoutWeightLeaveZeroBlocks) {
    const cv::Mat image(8, 8, CV_8UC3, cv::Scalar(10, 20, 30));
    const struct {
        int kernelKind;
        cv::Rect region;
    } cases[] = {{velmora::kUniformKernel, {8, 0, 4, 4}},        // right of the image
                 {velmora::kUniformKernel, {-4, -4, 3, 9}},      // ends left of it
                 {velmora::kEpanechnikovKernel, {2, 2, 2, 2}}};  // only corner weights
    // The total weight is 0 in these cases, so normalising must not divide by it; a NaN in any bin
    // would fail the comparison with 0. In the 2 x 2 region the positions stretch to entries 0 and
    // 200 on both axes, which are the kernel's zero corners.
    for (const auto& c : cases) {
        CColorHistogram histogram = configured(CColorHistogram::kColour, c.kernelKind);
        histogram.buildWeighted(image, c.region);
        EXPECT_EQ(binSum(histogram, 0), 0.0) << c.region;
        EXPECT_EQ(histogram.block(0)[kColourBins], 0.0) << c.region;
    }
}

TEST(ColorHistogramTest, RegionsAreClippedToTheImage) {
    cv::Mat image(4, 4, CV_8UC3, cv::Scalar(255, 0, 0));
    image.colRange(2, 4).setTo(cv::Scalar(0, 0, 255));
    CColorHistogram histogram = configured(CColorHistogram::kColour, velmora::kUniformKernel, 1, 2);
    // Region columns 0-1 lie left of the image; columns 2-3 (block 1) cover image columns 0-1.
    histogram.buildWeighted(image, {-2, 0, 4, 4});
    // The grid is laid over the whole region before clipping. If the visible part were split
    // instead, block 0 would receive image column 0 and would not be empty.
    EXPECT_EQ(histogram.block(0)[kColourBins], 0.0);
    EXPECT_DOUBLE_EQ(histogram.block(1)[15], 1.0);
    // Two visible columns of 4 rows.
    EXPECT_DOUBLE_EQ(histogram.block(1)[kColourBins], 8.0);
}

TEST(ColorHistogramTest, BackgroundCountsTheRingAroundTheInnerBox) {
    cv::Mat image(12, 12, CV_8UC3, cv::Scalar(0, 255, 0));
    image(cv::Rect(2, 2, 3, 3)).setTo(cv::Scalar(255, 0, 0));
    CColorHistogram background = configured(CColorHistogram::kColour, velmora::kUniformKernel);
    background.buildBackground(image, {0, 0, 10, 10}, {2, 2, 3, 3});
    // The outer box has 100 pixels and the blue inner box takes 9 away. Had they been counted, bin
    // 15 would hold 0.09 instead of 0.
    EXPECT_DOUBLE_EQ(background.block(0)[kColourBins], 91.0);
    EXPECT_DOUBLE_EQ(background.block(0)[240], 1.0);
    EXPECT_EQ(background.block(0)[15], 0.0);
}

TEST(ColorHistogramTest, PosteriorComparesObjectAndBackgroundBins) {
    // Object: half blue, half green. Background: only green.
    cv::Mat object(2, 2, CV_8UC3, cv::Scalar(255, 0, 0));
    object.row(1).setTo(cv::Scalar(0, 255, 0));
    CColorHistogram model = configured(CColorHistogram::kColour, velmora::kUniformKernel);
    model.buildWeighted(object, {0, 0, 2, 2});
    CColorHistogram background = configured(CColorHistogram::kColour, velmora::kUniformKernel);
    // An empty inner box excludes nothing, so all four green pixels count and the background's
    // green bin is 1.
    background.buildBackground(cv::Mat(2, 2, CV_8UC3, cv::Scalar(0, 255, 0)), {0, 0, 2, 2},
                               {0, 0, 0, 0});

    cv::Mat frame(1, 3, CV_8UC3);
    frame.at<cv::Vec3b>(0, 0) = {255, 0, 0};  // object only: 1
    frame.at<cv::Vec3b>(0, 1) = {0, 255, 0};  // both: 0.5 / (1 + 0.5)
    frame.at<cv::Vec3b>(0, 2) = {0, 0, 255};  // neither: 0
    std::vector<zent::CTypedMatrix<double>> maps(1);
    // The posterior is object / (object + background) per bin: blue gives 0.5 / (0.5 + 0) = 1. A
    // colour in neither histogram would be 0 / 0 and is defined as 0.
    model.backprojectPosterior(frame, maps, background, {0, 0, 4, 2});  // partly outside
    // The map takes the size of the region, 2 x 4, although the frame is 1 x 3; positions outside
    // the frame stay 0.
    ASSERT_EQ(maps[0].rows, 2);
    ASSERT_EQ(maps[0].cols, 4);
    EXPECT_DOUBLE_EQ(maps[0].rowPtrs[0][0], 1.0);
    EXPECT_DOUBLE_EQ(maps[0].rowPtrs[0][1], 0.5 / 1.5);
    EXPECT_EQ(maps[0].rowPtrs[0][2], 0.0);
    EXPECT_EQ(maps[0].rowPtrs[0][3], 0.0);
    EXPECT_EQ(maps[0].rowPtrs[1][0], 0.0);
}

TEST(ColorHistogramTest, PosteriorFillsOneMapPerBlock) {
    cv::Mat image(4, 2, CV_8UC1, cv::Scalar(0));
    image.rowRange(2, 4).setTo(cv::Scalar(255));
    CColorHistogram model = configured(CColorHistogram::kGray, velmora::kUniformKernel, 2, 1);
    model.buildWeighted(image, {0, 0, 2, 4});
    CColorHistogram background = configured(CColorHistogram::kGray, velmora::kUniformKernel);
    background.buildBackground(image, {0, 0, 0, 0}, {0, 0, 0, 0});  // empty: all bins 0
    // There must be one map for each block of the model, while the background here has a single
    // block that serves both.
    std::vector<zent::CTypedMatrix<double>> maps(2);
    model.backprojectPosterior(image, maps, background, {0, 0, 2, 4});
    EXPECT_EQ(maps[0].rowPtrs[0][0], 1.0);  // dark pixels belong to the upper block
    // Each map spans the whole region and not just its block's rows: map 0 is also evaluated on
    // the bright lower rows, where the upper block has no weight.
    EXPECT_EQ(maps[0].rowPtrs[3][1], 0.0);
    EXPECT_EQ(maps[1].rowPtrs[0][0], 0.0);
    EXPECT_EQ(maps[1].rowPtrs[3][1], 1.0);
}

TEST(ColorHistogramTest, BlendMovesTheModelTowardsTheOther) {
    CColorHistogram model = configured(CColorHistogram::kGray, velmora::kUniformKernel);
    CColorHistogram other = configured(CColorHistogram::kGray, velmora::kUniformKernel);
    model.buildWeighted(cv::Mat(2, 2, CV_8UC1, cv::Scalar(0)), {0, 0, 2, 2});
    other.buildWeighted(cv::Mat(2, 2, CV_8UC1, cv::Scalar(255)), {0, 0, 2, 2});
    const struct {
        // The result is (1 - rate) * model + rate * other, so a rate of 0.25 leaves 0.75 in bin 0
        // and puts 0.25 in bin 15.
        double rate, bin0, bin15;
    } cases[] = {{0.0, 1.0, 0.0}, {1.0, 0.0, 1.0}, {0.25, 0.75, 0.25}};
    for (const auto& c : cases) {
        // Blending changes the histogram in place, so every case starts from a fresh copy.
        CColorHistogram blended = model;
        blended.blend(c.rate, other);
        EXPECT_DOUBLE_EQ(blended.block(0)[0], c.bin0) << c.rate;
        EXPECT_DOUBLE_EQ(blended.block(0)[15], c.bin15) << c.rate;
        EXPECT_DOUBLE_EQ(binSum(blended, 0), 1.0);
    }
}

TEST(ColorHistogramTest, ReconfiguringKeepsBinsUnlessTheLayoutChanges) {
    CColorHistogram histogram = configured(CColorHistogram::kGray, velmora::kUniformKernel);
    histogram.buildWeighted(cv::Mat(2, 2, CV_8UC1, cv::Scalar(40)), {0, 0, 2, 2});
    histogram.configure(CColorHistogram::kGray, velmora::kEpanechnikovKernel, 1, 1);
    EXPECT_EQ(histogram.kernel, &velmora::spatialKernel(velmora::kEpanechnikovKernel));
    EXPECT_EQ(histogram.kernelKind, velmora::kEpanechnikovKernel);
    // 40 / 16 = 2: the bin filled under the uniform kernel survives the change of kernel.
    EXPECT_DOUBLE_EQ(histogram.block(0)[2], 1.0);

    histogram.configure(CColorHistogram::kColour, velmora::kUniformKernel, 2, 1);
    EXPECT_TRUE(histogram.grayBins.empty());
    // Two blocks of 4096 bins, each followed by its own total.
    EXPECT_EQ(histogram.colourBins.size(), 2u * (kColourBins + 1));
    EXPECT_EQ(histogram.kernelSize, 201);
    EXPECT_EQ(histogram.binWidth, 16);
}

}  // namespace
