#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "support/scale_step.h"
#include "support/synthetic_sequence.h"
#include "support/tracking_run.h"
#include "tracking/kcf/kcf_tracker.h"
#include "tracking/sskcf/position_climb.h"
#include "tracking/sskcf/spatial_kernel.h"
#include "tracking/sskcf/sskcf_vot16.h"

namespace velmora {
namespace {

namespace vt = testing;

// The seed fully determines the picture, so two calls with the same arguments give the same frame
// and different seeds give unrelated textures. Tests use the latter when the colours have to
// change between frames.
cv::Mat texturedFrame(cv::Size size, int type, unsigned seed = 3) {
    cv::Mat frame(size, type);
    cv::RNG(seed).fill(frame, cv::RNG::UNIFORM, 0, 256);
    // The blur spreads the independent pixel noise into blobs a few pixels wide, which gives the
    // features gradients to work with.
    cv::GaussianBlur(frame, frame, cv::Size(5, 5), 1.5);
    return frame;
}

// The margin grows with the rounded box: 5% of width plus height, rounded, plus 20. For the second
// case, 5 - 24 = -19 is cut to 0 while the right edge stays at 5 + 50 + 24 = 79, so clipping
// shortens the region instead of shifting it.
TEST(SskcfSearchRegionTest, WidensTheRoundedBoxByTheMarginAndClipsToTheImage) {
    const SskcfParams params;
    const cv::Size image(640, 480);
    const struct {
        cv::Rect2f box;
        cv::Rect region;
    } cases[] = {
        // margin trunc(0.05 * 30 + 0.05 * 50 + 0.5) + 20 = 24
        {{100, 100, 50, 30}, {76, 76, 98, 78}},
        {{5, 5, 50, 30}, {0, 0, 79, 59}},
        {{600, 460, 50, 30}, {576, 436, 64, 44}},
        // each value rounded by itself, ties to even: (10, 12, 50, 30)
        {{10.5f, 11.5f, 49.5f, 30.5f}, {0, 0, 84, 66}},
        // trunc(0.05 * 30 + 0.05 * 45 + 0.5) = trunc(4.25): the half rounds 3.75 up
        {{300, 200, 45, 30}, {276, 176, 93, 78}},
        // trunc(0.05 * 100 + 0.05 * 200 + 0.5) = trunc(15.5)
        {{300, 200, 200, 100}, {265, 165, 270, 170}},
        {{700, 10, 50, 30}, {0, 0, 0, 0}},
        {{-80, -60, 50, 30}, {0, 0, 0, 0}},
    };
    // The last two boxes stay outside even after widening: 700 - 24 = 676 lies beyond the width of
    // 640, and -80 + 50 + 24 = -6 ends left of the image. Such a region comes back as the all-zero
    // rectangle.
    for (const auto& c : cases)
        EXPECT_EQ(searchRegionFor(c.box, image, params), c.region) << c.box;
}

TEST(SskcfTrackerTest, InitLearnsTheHalvesOfTheObjectAgainstItsSurroundings) {
    // Red upper half, green lower half, blue all around; the gray version has three levels.
    cv::Mat frame(240, 320, CV_8UC3, cv::Scalar(255, 0, 0));
    const cv::Rect2f box(120, 90, 60, 40);
    frame(cv::Rect(120, 90, 60, 20)).setTo(cv::Scalar(0, 0, 255));
    frame(cv::Rect(120, 110, 60, 20)).setTo(cv::Scalar(0, 255, 0));
    cv::Mat gray;
    cv::cvtColor(frame, gray, cv::COLOR_BGR2GRAY);
    // Bins are 16 levels wide. For colour the index is 256 * (red / 16) + 16 * (green / 16) + blue
    // / 16, so pure red falls in 15 * 256. For gray it is the level / 16: red becomes 76 and falls
    // in bin 4, green 150 in bin 9, blue 29 in bin 1.
    const struct {
        const char* name;
        cv::Mat image;
        int type;
        int upperBin, lowerBin, backgroundBin;
        int kcfChannels;
    } cases[] = {
        {"colour", frame, CColorHistogram::kColour, 15 * 256, 15 * 16, 15, 46},
        {"gray", gray, CColorHistogram::kGray, 76 / 16, 150 / 16, 29 / 16, 31},
    };
    for (const auto& c : cases) {
        SSKCF_vot16 tracker;
        ASSERT_TRUE(tracker.initialize(c.image, box)) << c.name;
        EXPECT_TRUE(tracker.initialized);
        const CColorHistogram& object = tracker.objectModel();
        EXPECT_EQ(object.type, c.type) << c.name;
        EXPECT_EQ(object.blockCount(), 2) << c.name;
        EXPECT_EQ(object.kernelKind, kEpanechnikovKernel) << c.name;
        EXPECT_DOUBLE_EQ(object.block(0)[c.upperBin], 1.0) << c.name;
        EXPECT_DOUBLE_EQ(object.block(1)[c.lowerBin], 1.0) << c.name;
        const CColorHistogram& background = tracker.backgroundModel();
        EXPECT_EQ(background.type, c.type) << c.name;
        EXPECT_EQ(background.blockCount(), 1) << c.name;
        EXPECT_DOUBLE_EQ(background.block(0)[c.backgroundBin], 1.0) << c.name;
        // The channel count shows that the image kind reaches the correlation tracker too: a
        // colour frame gives it 15 more feature channels than a gray one.
        EXPECT_EQ(tracker.kcf().gridSize().channels, c.kcfChannels) << c.name;
        EXPECT_EQ(tracker.kcf().box(), box) << c.name;
    }
}

// A refused start must leave the tracker unstarted, so the track call that follows has to fail as
// well, even though its frame is a valid one. The pair of 8 and 9 pixel high boxes marks the limit
// for a width of 100.
TEST(SskcfTrackerTest, RefusesImagesAndBoxesItCannotModel) {
    const cv::Size size(320, 240);
    const cv::Mat colour = texturedFrame(size, CV_8UC3);
    const struct {
        const char* name;
        cv::Mat image;
        cv::Rect2f box;
        bool accepted;
    } cases[] = {
        {"empty image", cv::Mat(), {100, 100, 40, 40}, false},
        {"16-bit image", cv::Mat(size, CV_16UC3, cv::Scalar::all(900)), {100, 100, 40, 40}, false},
        {"four channels", texturedFrame(size, CV_8UC4), {100, 100, 40, 40}, false},
        {"too thin for any feature cell", colour, {100, 100, 100, 8}, false},
        {"no width", colour, {100, 100, 0, 40}, false},
        {"just thick enough", colour, {100, 100, 100, 9}, true},
        {"half outside", colour, {-20, -20, 40, 40}, true},
    };
    for (const auto& c : cases) {
        SSKCF_vot16 tracker;
        EXPECT_EQ(tracker.initialize(c.image, c.box), c.accepted) << c.name;
        // Values that no real result would have, so that a write to the output box by a failing
        // track call shows up.
        cv::Rect2f tracked(1, 2, 3, 4);
        EXPECT_EQ(tracker.track(tracked, colour), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(tracked, cv::Rect2f(1, 2, 3, 4)) << c.name;
        }
    }

    // Frames of another kind than the first one are refused without moving anything.
    SSKCF_vot16 tracker;
    // A mismatch after a good start must not damage the state: the gray frame is refused, the
    // stored box stays, and the next colour frame is tracked again.
    ASSERT_TRUE(tracker.initialize(colour, {100, 100, 40, 40}));
    cv::Rect2f tracked(1, 2, 3, 4);
    EXPECT_FALSE(tracker.track(tracked, texturedFrame(size, CV_8UC1)));
    EXPECT_EQ(tracked, cv::Rect2f(1, 2, 3, 4));
    EXPECT_EQ(tracker.box(), cv::Rect2f(100, 100, 40, 40));
    EXPECT_TRUE(tracker.track(tracked, colour));
}

// The maps are fused block by block with the learnt object histogram, so the grid has to stay the
// one the histogram was built with. New parameters are therefore visible in params() at once, but
// the block and map counts go from 2 to 3 only after another initialize.
TEST(SskcfTrackerTest, ANewGridTakesEffectAtTheNextInit) {
    const cv::Mat frame = texturedFrame({320, 240}, CV_8UC3);
    const cv::Rect2f box(120, 100, 50, 30);
    SSKCF_vot16 tracker;
    ASSERT_TRUE(tracker.initialize(frame, box));
    SskcfParams threeRows;
    threeRows.gridRows = 3;
    tracker.setParams(&threeRows);
    tracker.setParams(nullptr);  // keeps them
    EXPECT_EQ(tracker.params().gridRows, 3);

    cv::Rect2f tracked;
    ASSERT_TRUE(tracker.track(tracked, frame));  // still on the halves learnt at init
    EXPECT_EQ(tracker.objectModel().blockCount(), 2);
    EXPECT_EQ(tracker.maps().size(), 2u);
    ASSERT_TRUE(tracker.initialize(frame, box));
    ASSERT_TRUE(tracker.track(tracked, frame));
    EXPECT_EQ(tracker.objectModel().blockCount(), 3);
    EXPECT_EQ(tracker.maps().size(), 3u);
}

// A perfectly blank video: nothing moves, so the box must not either (it used to drift three
// pixels right and down on every frame).
TEST(SskcfTrackerTest, ABlankVideoLeavesTheBoxWhereItIs) {
    for (const int type : {CV_8UC1, CV_8UC3}) {
        const cv::Mat blank(cv::Size(320, 240), type, cv::Scalar(90, 120, 150));
        // The second box has fractional coordinates, so it also covers the rounding between the
        // box and whole map pixels, where an offset could build up from frame to frame.
        for (const cv::Rect2f box :
             {cv::Rect2f(100, 80, 50, 40), cv::Rect2f(60.3f, 90.6f, 40, 60)}) {
            SSKCF_vot16 tracker;
            ASSERT_TRUE(tracker.initialize(blank, box));
            cv::Rect2f tracked;
            for (int frame = 1; frame <= 20; ++frame)
                ASSERT_TRUE(tracker.track(tracked, blank));
            // The tolerance covers the whole run, not one frame: after 20 frames a drift of only a
            // tenth of a pixel per frame would already come to 2 pixels and fail.
            EXPECT_NEAR(tracked.x, box.x, 1.5) << type << " " << box;
            EXPECT_NEAR(tracked.y, box.y, 1.5) << type << " " << box;
            EXPECT_EQ(tracked.size(), box.size()) << type << " " << box;
        }
    }
}

// A frame whose right half mirrors its left half about the centre of the first frame's box
// of the small scene: object and background alike are symmetric about the box's middle.
struct MirrorFrame {
    cv::Mat frame;
    cv::Rect2f box;
};

MirrorFrame mirrorSymmetricFrame() {
    const vt::SyntheticSequence sequence =
        vt::makeSequence(vt::smallScene(vt::SceneMotion::kTranslation, 1));
    MirrorFrame mirror{sequence.frames[0].clone(), sequence.truth[0]};
    const int axis = cvRound(mirror.box.x + mirror.box.width / 2);
    for (int k = 0; k < axis && axis + k < mirror.frame.cols; ++k)
        sequence.frames[0].col(axis - 1 - k).copyTo(mirror.frame.col(axis + k));
    return mirror;
}

// On a mirror-symmetric frame the colour cue alone, and the colour cue with the correlation
// response, must score boxes moved left and right by the same amount alike, and leave the box
// where it is. Maps or weights placed a fraction of a pixel to one side break the balance: the
// kernel table read by truncation did by 0.5%, a response rectangle half a cell to the right
// by 2%.
TEST(SskcfTrackerTest, OnAMirrorSymmetricFrameTheCuesFavourNeitherSide) {
    const MirrorFrame mirror = mirrorSymmetricFrame();
    ASSERT_EQ(mirror.box, cv::Rect2f(130, mirror.box.y, 60, 48));
    for (const double kcfWeight : {0.0, 0.6}) {
        SskcfParams params;
        params.kcfWeight = kcfWeight;
        SSKCF_vot16 tracker;
        tracker.setParams(&params);
        ASSERT_TRUE(tracker.initialize(mirror.frame, mirror.box));
        cv::Rect2f tracked;
        for (int frame = 1; frame <= 5; ++frame)
            ASSERT_TRUE(tracker.track(tracked, mirror.frame));
        EXPECT_EQ(tracked, mirror.box) << kcfWeight;

        const BlockMaps maps{tracker.maps(), 2, 1, tracker.searchRegion()};
        const zent::CTypedMatrix<double>& kernel = spatialKernel(params.scoreKernelKind);
        const cv::Point topLeft(130, cvRound(mirror.box.y));
        PositionClimb climb;
        const double centre = climb.boxScore(maps, kernel, topLeft, {60, 48});
        for (int shift = 1; shift <= 12; ++shift) {
            const double left =
                climb.boxScore(maps, kernel, topLeft - cv::Point(shift, 0), {60, 48});
            const double right =
                climb.boxScore(maps, kernel, topLeft + cv::Point(shift, 0), {60, 48});
            EXPECT_NEAR(left / right, 1.0, 1e-6) << kcfWeight << " shift " << shift;
            EXPECT_LT(right, centre) << kcfWeight << " shift " << shift;
        }
    }
}

// Tracking a scene and the same scene mirrored left to right gives mirrored errors: the
// horizontal error of the box centre on the mirrored scene, mirrored back, matches the one on
// the scene itself. Over 30 frames the two means differ by less than half a pixel; a
// correlation response fused half a cell to the right parts them by 1.4 to 6.8 pixels, and an
// object histogram learnt one pixel to the right of the box by 1 to 1.3 on the first three.
TEST(SskcfTrackerTest, AMirroredSceneGivesTheMirroredError) {
    for (const vt::SceneMotion motion :
         {vt::SceneMotion::kTranslation, vt::SceneMotion::kScale, vt::SceneMotion::kOcclusion,
          vt::SceneMotion::kFastMotion}) {
        const vt::SceneSpec scene = vt::smallScene(motion, 30);
        const vt::SyntheticSequence sequence = vt::makeSequence(scene);
        const auto mirrored = [&](const cv::Rect2f& box) {
            return cv::Rect2f(scene.frameSize.width - box.br().x, box.y, box.width, box.height);
        };
        const auto centreX = [](const cv::Rect2f& box) { return box.x + box.width / 2; };
        SSKCF_vot16 plain, mirror;
        cv::Mat frame;
        ASSERT_TRUE(plain.initialize(sequence.frames[0], sequence.truth[0]));
        cv::flip(sequence.frames[0], frame, 1);
        ASSERT_TRUE(mirror.initialize(frame, mirrored(sequence.truth[0])));
        double difference = 0.0;
        for (size_t t = 1; t < sequence.frames.size(); ++t) {
            cv::Rect2f box, mirrorBox;
            ASSERT_TRUE(plain.track(box, sequence.frames[t]));
            cv::flip(sequence.frames[t], frame, 1);
            ASSERT_TRUE(mirror.track(mirrorBox, frame));
            const double error = centreX(box) - centreX(sequence.truth[t]);
            const double mirrorError = centreX(mirrorBox) - centreX(mirrored(sequence.truth[t]));
            difference += error + mirrorError;
        }
        EXPECT_LT(std::abs(difference / (sequence.frames.size() - 1)), 0.75) << vt::nameOf(motion);
    }
}

TEST(SskcfTrackerTest, SearchesAMarginAroundTheBoxOfTheCorrelationTracker) {
    // A still frame: the box keeps its 50 x 30 size, so the margin is 24 on every side.
    const cv::Mat frame = texturedFrame({320, 240}, CV_8UC3);
    const cv::Rect2f box(120.25f, 100.5f, 50, 30);
    SSKCF_vot16 tracker;
    KCFTracker alone;
    ASSERT_TRUE(tracker.initialize(frame, box));
    ASSERT_TRUE(alone.initialize(frame, box));
    cv::Rect2f tracked;
    ASSERT_TRUE(tracker.track(tracked, frame));
    // Both trackers have seen just the first frame, so this is the estimate the fused tracker
    // started its search from. The region is compared with it and not with the tracked box, which
    // the colour cue has moved since.
    const cv::Rect2f estimate = alone.locateWithResponse(frame).box;
    ASSERT_EQ(estimate.size(), box.size());
    EXPECT_EQ(tracked.size(), box.size());
    EXPECT_EQ(tracker.searchRegion(),
              cv::Rect(cvRound(estimate.x) - 24, cvRound(estimate.y) - 24, 98, 78));
    // The colour cue of this random texture pulls the box two pixels left; it used to be hidden
    // by the correlation response being fused half a cell (2.6 pixels) to the right.
    EXPECT_NEAR(tracked.x, box.x, 2.5);
    EXPECT_NEAR(tracked.y, box.y, 1.0);
    ASSERT_EQ(tracker.maps().size(), 2u);
    // A map holds one value per region pixel: 30 + 2 * 24 = 78 rows and 50 + 2 * 24 = 98 columns.
    for (const auto& map : tracker.maps()) {
        EXPECT_EQ(map.rows, 78);
        EXPECT_EQ(map.cols, 98);
    }
}

// Fused maps minus the colour posterior, for a tracker whose colour models stay fixed.
std::vector<cv::Mat> responseParts(const SSKCF_vot16& tracker, const cv::Mat& frame) {
    // Recomputes the colour part with the models and region of the last track call and subtracts
    // it, which leaves what the correlation response added. The frame must be the one tracked
    // last, and model updates must be off; otherwise the histograms have changed since the fusion
    // and the difference mixes in that change. The size of 2 matches the default grid of two
    // halves.
    std::vector<zent::CTypedMatrix<double>> posterior(2);
    tracker.objectModel().backprojectPosterior(frame, posterior, tracker.backgroundModel(),
                                               tracker.searchRegion());
    std::vector<cv::Mat> parts;
    for (size_t k = 0; k < 2; ++k) {
        const auto& fused = tracker.maps()[k];
        cv::Mat part(fused.rows, fused.cols, CV_64F);
        for (int y = 0; y < fused.rows; ++y)
            for (int x = 0; x < fused.cols; ++x)
                part.at<double>(y, x) = fused.rowPtrs[y][x] - posterior[k].rowPtrs[y][x];
        parts.push_back(part);
    }
    return parts;
}

TEST(SskcfTrackerTest, AddsSixTenthsOfTheResponseStretchedOverTheAreaItCovers) {
    // The response of a wide, flat box covers a band of the search region only; that of a
    // compact box all of it. The correlation tracker alone, started alike, sees the same
    // response.
    SskcfParams fixedColours;
    // Keeps the histograms as learnt at initialization, which responseParts relies on.
    fixedColours.updateModels = false;
    // Counts the pixels of both kinds over all maps, so that the test cannot pass with one of the
    // two branches never checked.
    int pixelsInside = 0, pixelsOutside = 0;
    for (const cv::Size object : {cv::Size(60, 48), cv::Size(100, 10)}) {
        vt::SceneSpec scene = vt::smallScene(vt::SceneMotion::kTranslation, 2);
        scene.objectSize = object;
        const vt::SyntheticSequence sequence = vt::makeSequence(scene);
        const cv::Mat& next = sequence.frames[1];
        SSKCF_vot16 tracker;
        tracker.setParams(&fixedColours);
        KCFTracker alone;
        ASSERT_TRUE(tracker.initialize(sequence.frames[0], sequence.truth[0]));
        ASSERT_TRUE(alone.initialize(sequence.frames[0], sequence.truth[0]));
        cv::Rect2f tracked;
        ASSERT_TRUE(tracker.track(tracked, next));
        const KcfResponse response = alone.locateWithResponse(next);

        // The area is rounded to whole pixels only to decide which pixels get a response; the
        // interpolation below goes on with the unrounded area.
        const cv::Rect area(cvRound(response.area.x), cvRound(response.area.y),
                            cvRound(response.area.width), cvRound(response.area.height));
        // Bilinear between cell centres at area.x + (c + 0.5) * cell, the outer cells beyond.
        const auto stretched = [&](cv::Point pixel) {
            // Computes the expected value independently of the tracker. With 4-pixel cells, the
            // pixel 5 right of area.x has u = 5.5 / 4 - 0.5 = 0.875, so it takes 1/8 of cell 0 and
            // 7/8 of cell 1. The pixel at offset 1 gives -0.125, which is clamped to 0 and takes
            // cell 0 alone.
            const cv::Mat& map = response.map;
            const double cell = response.cellPixels;
            const double u =
                std::clamp((pixel.x + 0.5 - response.area.x) / cell - 0.5, 0.0, map.cols - 1.0);
            const double v =
                std::clamp((pixel.y + 0.5 - response.area.y) / cell - 0.5, 0.0, map.rows - 1.0);
            // Stopping at the last cell but one keeps c + 1 inside the map. With 10 columns and u
            // = 9 this gives c = 8 and a weight of 1 for column 9, the same value without reading
            // past the end. The map needs at least two rows and two columns.
            const int c = std::min(static_cast<int>(u), map.cols - 2);
            const int r = std::min(static_cast<int>(v), map.rows - 2);
            const auto at = [&](int row, int col) { return double(map.at<float>(row, col)); };
            const double top = at(r, c) + (u - c) * (at(r, c + 1) - at(r, c));
            const double bottom = at(r + 1, c) + (u - c) * (at(r + 1, c + 1) - at(r + 1, c));
            return top + (v - r) * (bottom - top);
        };
        const cv::Rect region = tracker.searchRegion();
        for (const cv::Mat& part : responseParts(tracker, next)) {
            for (int y = 0; y < part.rows; ++y) {
                for (int x = 0; x < part.cols; ++x) {
                    const cv::Point pixel(region.x + x, region.y + y);
                    const bool inside = area.contains(pixel);
                    ++(inside ? pixelsInside : pixelsOutside);
                    const double expected = inside ? 0.6 * stretched(pixel) : 0.0;
                    ASSERT_NEAR(part.at<double>(y, x), expected, 1e-6) << object << pixel;
                }
            }
        }
    }
    EXPECT_GT(pixelsInside, 0);
    EXPECT_GT(pixelsOutside, 0);
}

// A box that does not fit into the region has no position to be scored at, so the correlation
// estimate must come back exactly, without rounding to whole pixels. Skipping the position search
// must not skip the learning that follows it.
TEST(SskcfTrackerTest, ARegionNarrowerThanTheBoxKeepsTheCorrelationEstimateButLearnsColours) {
    // The image is narrower (or shorter) than the box, so the clipped region is too.
    const struct {
        const char* name;
        cv::Size image;
        cv::Rect2f box;
    } cases[] = {
        {"narrow image", {40, 160}, {-5, 60, 50, 30}},
        {"short image", {200, 24}, {80, -3, 40, 30}},
    };
    for (const auto& c : cases) {
        // Different seeds give the two frames different colours, so an update of the histograms
        // has to change their bins.
        const cv::Mat first = texturedFrame(c.image, CV_8UC3, 1);
        const cv::Mat second = texturedFrame(c.image, CV_8UC3, 2);
        SSKCF_vot16 tracker;
        KCFTracker alone;
        ASSERT_TRUE(tracker.initialize(first, c.box)) << c.name;
        ASSERT_TRUE(alone.initialize(first, c.box)) << c.name;
        // Copies taken before tracking, because the track call updates the models these bins
        // belong to.
        const std::vector<double> objectBefore(tracker.objectModel().colourBins);
        const std::vector<double> backgroundBefore(tracker.backgroundModel().colourBins);

        cv::Rect2f tracked;
        ASSERT_TRUE(tracker.track(tracked, second)) << c.name;
        const KcfResponse estimate = alone.locateWithResponse(second);
        EXPECT_EQ(tracked, estimate.box) << c.name;
        EXPECT_TRUE(tracker.searchRegion().width < tracked.width ||
                    tracker.searchRegion().height < tracked.height)
            << c.name;
        EXPECT_NE(tracker.objectModel().colourBins, objectBefore) << c.name;
        EXPECT_NE(tracker.backgroundModel().colourBins, backgroundBefore) << c.name;
        EXPECT_EQ(tracker.kcf().box(), tracked) << c.name;  // retrained at the final box
    }
}

TEST(SskcfTrackerTest, BoxesOfOnePixelWidthOrHeightAreTrackedSafely) {
    const cv::Size size(160, 120);
    const struct {
        const char* name;
        int type;
        cv::Rect2f box;
    } cases[] = {
        {"one pixel", CV_8UC3, {80, 60, 1, 1}},
        {"one pixel wide", CV_8UC3, {80, 60, 1, 6}},
        {"one pixel high", CV_8UC3, {80, 60, 6, 1}},
        {"rounds to one pixel wide", CV_8UC3, {80.3f, 60, 1.4f, 5}},
        {"rounds to no pixel", CV_8UC3, {80, 60, 0.5f, 0.5f}},
        {"one pixel wide on gray frames", CV_8UC1, {80, 60, 1, 6}},
        {"one pixel at the corner", CV_8UC3, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SSKCF_vot16 tracker;
        ASSERT_TRUE(tracker.initialize(texturedFrame(size, c.type, 5), c.box)) << c.name;
        // Each frame is a new unrelated texture, so there is no right position to expect; only
        // finite coordinates, a positive size and finite maps are required.
        for (unsigned frame = 6; frame < 12; ++frame) {
            cv::Rect2f tracked;
            ASSERT_TRUE(tracker.track(tracked, texturedFrame(size, c.type, frame))) << c.name;
            EXPECT_TRUE(std::isfinite(tracked.x) && std::isfinite(tracked.y)) << c.name;
            EXPECT_GT(tracked.width, 0.0f) << c.name;
            EXPECT_GT(tracked.height, 0.0f) << c.name;
            for (const auto& map : tracker.maps()) {
                // The maps are checked as well as the box, since a NaN score loses every
                // comparison and could stay hidden behind a box that merely did not move.
                for (size_t i = 0; i < map.elementCount(); ++i)
                    ASSERT_TRUE(std::isfinite(map.data[i])) << c.name;
            }
        }
    }
}

// Bounds measured on each 60-frame scene with a margin: mean overlap 0.78 to 0.88 less 0.06.
// The object ends at 1.95, 1.8, 0.55 and 1.8 times its first width; the box lags behind.
struct TrackingCase {
    // Names the case both in the generated test name and in failure output, so it has to be unique
    // and made of characters GoogleTest accepts in test names.
    const char* name;
    vt::SceneSpec scene;
    double minMeanOverlap;
    // Both limits matter: the lower one fails a box that does not follow the growth, the upper one
    // a box that outgrows the object. For a shrinking object the roles are swapped.
    float minSizeRatio;  // final over initial box width
    float maxSizeRatio;
};

// GoogleTest finds this overload through the namespace of TrackingCase, so it must stay beside the
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const TrackingCase& c, std::ostream* os) {
    *os << c.name;
}

class SskcfTrackingTest : public ::testing::TestWithParam<TrackingCase> {};

TEST_P(SskcfTrackingTest, FollowsTheObjectWithSizeChangesFromTheCorrelationTrackerOnly) {
    const TrackingCase& c = GetParam();
    const vt::SyntheticSequence sequence = vt::makeSequence(c.scene);
    SSKCF_vot16 tracker;
    cv::Rect2f previous = sequence.truth[0];
    const vt::TrackingRun run =
        vt::trackSequence(tracker, sequence, [&](size_t t, const cv::Rect2f& box) {
            // Only the correlation tracker's scale steps change the size.
            EXPECT_TRUE(vt::oneScaleStepAtMost(previous, box)) << "frame " << t;
            // The correlation tracker goes on from the final box.
            EXPECT_EQ(tracker.kcf().box(), box) << "frame " << t;
            // Updated last, so the next frame is compared with its direct predecessor. Measured
            // against the first box, several permitted scale steps would add up and look like one
            // that is too large.
            previous = box;
        });
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.lost, 0);
    EXPECT_GT(run.meanOverlap, c.minMeanOverlap);
    const float sizeRatio = run.lastBox.width / sequence.truth[0].width;
    EXPECT_GE(sizeRatio, c.minSizeRatio);
    EXPECT_LE(sizeRatio, c.maxSizeRatio);
    EXPECT_GT(tracker.fps, 0.0);
}

vt::SceneSpec scene(vt::SceneMotion motion, float growth = 1.0f, bool gray = false) {
    vt::SceneSpec setup = vt::smallScene(motion, 60);
    setup.growth = growth;
    setup.gray = gray;
    return setup;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sequences, SskcfTrackingTest,
    ::testing::Values(
        //           name                 scene                                                 overlap  size ratio
        TrackingCase{"colour_scaling",    scene(vt::SceneMotion::kScale),                      0.72,    1.6f,  2.05f},
        TrackingCase{"colour_growing",    scene(vt::SceneMotion::kTranslation, 1.01f),         0.72,    1.45f, 1.85f},
        TrackingCase{"colour_shrinking",  scene(vt::SceneMotion::kTranslation, 0.99f),         0.81,    0.55f, 0.75f},
        // Measured 0.716 once the correlation response is fused at its true place and the climb
        // lands on whole pixels (0.79 before, when a half-cell offset happened to help here).
        TrackingCase{"gray_growing",      scene(vt::SceneMotion::kTranslation, 1.01f, true),   0.69,    1.4f,  1.85f}),
    [](const ::testing::TestParamInfo<TrackingCase>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace velmora
