/*
 * Exercises the KCF tracker through its public calls, on blurred noise frames for single
 * properties and on generated sequences for whole runs. Starting fixes the template, feature grid
 * and learning settings; after that, track does in one call what locateWithResponse followed by
 * retrainAt does in two. The tests use the split form to look at the response map between
 * detection and learning, and to place the box by hand. The parameterized suite at the end bounds
 * overlap and size changes over 60 frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "support/scale_step.h"
#include "support/synthetic_sequence.h"
#include "support/tracking_run.h"
#include "tracking/kcf/kcf_tracker.h"

namespace velmora {
namespace {

namespace vt = testing;

const cv::Size kFrameSize(320, 240);

// The blur gives neighbouring pixels related values, so the noise has gradients that survive
// resampling. Equal type and seed give the same frame, which lets separate calls stand for an
// unchanged scene.
cv::Mat texturedFrame(int type, unsigned seed = 9) {
    cv::Mat frame(kFrameSize, type);
    cv::RNG(seed).fill(frame, cv::RNG::UNIFORM, 0, 256);
    cv::GaussianBlur(frame, frame, cv::Size(5, 5), 1.5);
    return frame;
}

// Places the box around the frame's middle; 40 x 40 lands at (140, 100).
cv::Rect2f centredBox(cv::Size2f size) {
    return {kFrameSize.width / 2.0f - size.width / 2, kFrameSize.height / 2.0f - size.height / 2,
            size.width, size.height};
}

TEST(KcfTrackerTest, TemplateAndGridFollowTheBoxShape) {
    struct Case {
        cv::Size2f box;
        bool accepted;
        cv::Size templateExtent;
        int gridRows;
        int gridCols;
    };
    // The longer side, padded 2.5 times, is fitted to 96 pixels and 8 are added, giving 104. An
    // accepted grid has a quarter of the template's side less 2 cells: 104 / 4 - 2 = 24 and 56 / 4
    // - 2 = 12. A box of 100 x 8 gets a template 8 high, which leaves 8 / 4 - 2 = 0 rows, so the
    // start is refused; a height of 9 gives 16 and 2 rows.
    const Case cases[] = {
        {{40, 40}, true, {104, 104}, 24, 24}, {{2, 2}, true, {104, 104}, 24, 24},
        {{30, 60}, true, {56, 104}, 24, 12},  {{100, 8}, false, {104, 8}, 0, 0},
        {{100, 9}, true, {104, 16}, 2, 24},
    };
    const cv::Mat frame = texturedFrame(CV_8UC3);
    for (const Case& c : cases) {
        KCFTracker kcf;
        EXPECT_EQ(kcf.initialize(frame, centredBox(c.box)), c.accepted) << c.box;
        // Checked for refused boxes too: the extent is known even when the grid comes out empty.
        EXPECT_EQ(kcf.templateExtent(), c.templateExtent) << c.box;
        if (!c.accepted) continue;
        EXPECT_EQ(kcf.gridSize().rows, c.gridRows) << c.box;
        EXPECT_EQ(kcf.gridSize().cols, c.gridCols) << c.box;
        EXPECT_EQ(kcf.gridSize().channels, 46) << c.box;
    }

    KCFTracker kcf;
    ASSERT_TRUE(kcf.initialize(frame, centredBox({40, 40})));
    // 40 pixels padded 2.5 times are 100 frame pixels, shown on 96 template pixels.
    EXPECT_FLOAT_EQ(kcf.extractionScale(), 100.0f / 96.0f);
}

TEST(KcfTrackerTest, SettingsFollowTheImageKindAndTheOptions) {
    KcfOptions noColourNames;
    noColourNames.useLab = false;
    KcfOptions grayPixels;
    grayPixels.useHog = false;
    struct Case {
        const char* name;
        KcfOptions options;
        int imageType;
        int channels;
        float learnRate;
        float kernelSigma;
    };
    // Colour frames with colour names get 46 channels, and without them 31. Learn rate and kernel
    // width follow the features in use, not the image type alone: a colour frame with colour names
    // switched off has the same settings as a gray one.
    const Case cases[] = {
        {"colour", {}, CV_8UC3, 46, 0.005f, 0.4f},
        {"gray", {}, CV_8UC1, 31, 0.012f, 0.6f},
        {"colour with alpha", {}, CV_8UC4, 46, 0.005f, 0.4f},
        {"colour without colour names", noColourNames, CV_8UC3, 31, 0.012f, 0.6f},
        {"gray pixels only", grayPixels, CV_8UC3, 1, 0.075f, 0.2f},
    };
    const cv::Rect2f box = centredBox({40, 30});
    for (const Case& c : cases) {
        KCFTracker kcf(c.options);
        // Started first on the other kind of image: the second start must adapt back.
        const int otherType = CV_MAT_CN(c.imageType) == 1 ? CV_8UC3 : CV_8UC1;
        // Picks up from the opposite kind of frame, so the expectations below hold only if the
        // second start derives its settings afresh.
        ASSERT_TRUE(kcf.initialize(texturedFrame(otherType), box)) << c.name;
        ASSERT_TRUE(kcf.initialize(texturedFrame(c.imageType), box)) << c.name;
        EXPECT_EQ(kcf.gridSize().channels, c.channels) << c.name;
        EXPECT_EQ(kcf.labOn(), c.channels == 46) << c.name;
        EXPECT_EQ(kcf.learnRate(), c.learnRate) << c.name;
        EXPECT_EQ(kcf.kernelSigma(), c.kernelSigma) << c.name;
        cv::Rect2f tracked;
        // Also runs a detection, so the buffers, and not only the reported settings, must fit the
        // new channel count.
        EXPECT_TRUE(kcf.track(tracked, texturedFrame(c.imageType))) << c.name;
    }

    KCFTracker pixels(grayPixels);
    ASSERT_TRUE(pixels.initialize(texturedFrame(CV_8UC1), box));
    // Raw pixels use cells of one pixel and lose no border cells, so grid and template have equal
    // sides.
    EXPECT_EQ(pixels.cellSize(), 1);
    EXPECT_EQ(pixels.gridSize().rows, pixels.templateExtent().height);
    EXPECT_EQ(pixels.gridSize().cols, pixels.templateExtent().width);
}

TEST(KcfTrackerTest, InitRefusesUnusableImagesAndBoxes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const cv::Mat colour = texturedFrame(CV_8UC3);
    struct Case {
        const char* name;
        cv::Mat image;
        cv::Rect2f box;
        bool accepted;
    };
    // The two tiny boxes sit on either side of one padded pixel: 0.3 * 2.5 = 0.75 is refused, 0.5
    // * 2.5 = 1.25 is accepted. Lying partly or wholly outside the image is no reason to refuse a
    // box.
    const Case cases[] = {
        {"empty image", cv::Mat(), {10, 10, 40, 40}, false},
        {"16-bit image",
         cv::Mat(kFrameSize, CV_16UC3, cv::Scalar::all(1000)),
         {10, 10, 40, 40},
         false},
        {"two channels",
         cv::Mat(kFrameSize, CV_8UC2, cv::Scalar::all(10)),
         {10, 10, 40, 40},
         false},
        {"zero width", colour, {10, 10, 0, 40}, false},
        {"negative height", colour, {10, 10, 40, -5}, false},
        {"width below a padded pixel", colour, {10, 10, 0.3f, 0.3f}, false},
        {"not a number", colour, {nan, 10, 40, 40}, false},
        {"infinite width", colour, {10, 10, infinity, 40}, false},
        {"half outside", colour, {-20, -20, 40, 40}, true},
        {"far outside", colour, {900, -500, 40, 40}, true},
        {"thin but usable", colour, {10, 10, 0.5f, 0.5f}, true},
    };
    for (const Case& c : cases) {
        KCFTracker kcf;
        EXPECT_EQ(kcf.initialize(c.image, c.box), c.accepted) << c.name;
        cv::Rect2f tracked;
        // After a refused start, track must return false and the response map must be empty,
        // rather than work on a model that was never built.
        EXPECT_EQ(kcf.track(tracked, colour), c.accepted) << c.name;
        EXPECT_EQ(kcf.locateWithResponse(colour).map.empty(), !c.accepted) << c.name;
    }
}

TEST(KcfTrackerTest, ABoxOutsideTheImageIsMovedBackBeforeDetection) {
    const cv::Mat frame = texturedFrame(CV_8UC3);
    struct Case {
        const char* name;
        cv::Rect2f box;
        cv::Point2f searchCentre;
    };
    // A box that no longer touches the image is moved until it overlaps by a little. On the left
    // its right edge goes to 1, so x becomes 1 - 40 = -39 and the centre -19; a right edge at
    // exactly 0 counts as outside. On the right, x goes to 320 - 2 = 318. The box at -39.5 still
    // covers half a pixel and is left alone.
    const Case cases[] = {
        {"left", {-50, 100, 40, 40}, {1 - 40 + 20, 120}},
        {"just left", {-40, 100, 40, 40}, {1 - 40 + 20, 120}},
        {"still touching", {-39.5f, 100, 40, 40}, {-19.5f, 120}},
        {"above", {100, -45, 40, 30}, {120, 1 - 30 + 15}},
        {"right", {330, 100, 40, 40}, {318 + 20, 120}},
        {"below", {100, 239, 40, 40}, {120, 238 + 20}},
        {"above left", {-60, -70, 40, 30}, {1 - 40 + 20, 1 - 30 + 15}},
    };
    for (const Case& c : cases) {
        KCFTracker kcf;
        ASSERT_TRUE(kcf.initialize(frame, {140, 100, 40, 40}));
        // Sets the tracker's box without a detection, which is how a position outside the image
        // gets in.
        kcf.retrainAt(frame, c.box);
        const KcfResponse located = kcf.locateWithResponse(frame);
        // The map's middle cell (zero displacement) is centred on the search centre.
        const float half = located.cellPixels / 2;
        // The grid has an even number of cells, so the middle of the area is the left edge of the
        // middle cell; half a cell more reaches that cell's centre.
        EXPECT_NEAR(located.area.x + located.area.width / 2 + half, c.searchCentre.x, 1e-3)
            << c.name;
        EXPECT_NEAR(located.area.y + located.area.height / 2 + half, c.searchCentre.y, 1e-3)
            << c.name;
        // Afterwards the box still touches the image.
        EXPECT_GT(located.box.x + located.box.width, 0.0f) << c.name;
        EXPECT_GT(located.box.y + located.box.height, 0.0f) << c.name;
        EXPECT_LE(located.box.x, kFrameSize.width - 1.0f) << c.name;
        EXPECT_LE(located.box.y, kFrameSize.height - 1.0f) << c.name;
    }
}

TEST(KcfTrackerTest, LocateThenRetrainMatchesUpdateAndTheResponseMapPlacesTheBox) {
    vt::SceneSpec scene = vt::smallScene(vt::SceneMotion::kTranslation, 25);
    // The growing object makes the scale search change the box size during the run, so the two
    // trackers must agree on size as well as on position.
    scene.growth = 1.01f;
    const vt::SyntheticSequence sequence = vt::makeSequence(scene);
    KCFTracker updating, stepping;
    ASSERT_TRUE(updating.initialize(sequence.frames[0], sequence.truth[0]));
    ASSERT_TRUE(stepping.initialize(sequence.frames[0], sequence.truth[0]));
    for (size_t t = 1; t < sequence.frames.size(); ++t) {
        cv::Rect2f updated;
        ASSERT_TRUE(updating.track(updated, sequence.frames[t]));
        const KcfResponse located = stepping.locateWithResponse(sequence.frames[t]);
        stepping.retrainAt(sequence.frames[t], located.box);
        // Compared exactly, not within a tolerance: both trackers do the same arithmetic, and any
        // difference would feed into the next frame's model.
        ASSERT_EQ(located.box, updated) << "frame " << t;
        ASSERT_EQ(stepping.box(), updated);

        const KcfGrid grid = stepping.gridSize();
        ASSERT_EQ(located.map.type(), CV_32F);
        ASSERT_EQ(located.map.size(), cv::Size(grid.cols, grid.rows));
        const float cell = located.cellPixels;
        // A HOG cell is 4 template pixels wide. The scale is read after retrainAt, so this ties
        // the returned map to the scale the step ended on.
        EXPECT_NEAR(cell, stepping.extractionScale() * 4, 1e-5);
        EXPECT_NEAR(located.area.width, cell * grid.cols, 1e-3);
        EXPECT_NEAR(located.area.height, cell * grid.rows, 1e-3);
        // The response peak's cell lies under the new box centre, within the refinement.
        cv::Point peak;
        cv::minMaxLoc(located.map, nullptr, nullptr, nullptr, &peak);
        const cv::Point2f centre = (located.box.tl() + located.box.br()) * 0.5f;
        const float cellX = located.area.x + (static_cast<float>(peak.x) + 0.5f) * cell;
        const float cellY = located.area.y + (static_cast<float>(peak.y) + 0.5f) * cell;
        // A parabola through the peak and its two neighbours moves it by at most half a cell; the
        // extra 1e-3 allows for float rounding.
        EXPECT_LE(std::abs(cellX - centre.x), 0.5f * cell + 1e-3f) << t;
        EXPECT_LE(std::abs(cellY - centre.y), 0.5f * cell + 1e-3f) << t;
    }
}

// Stretched over its rectangle as the colour tracker fuses it (bilinear, rounded rectangle),
// the response of an object that did not move peaks on the box centre, not half a cell past it.
TEST(KcfTrackerTest, AStretchedResponsePeaksOnTheCentreOfAnObjectThatStayed) {
    const cv::Mat frame = texturedFrame(CV_8UC3);
    const cv::Rect2f box(120, 80, 80, 80);  // cells of 200 / 96 * 4 = 8.3 pixels
    KCFTracker kcf;
    ASSERT_TRUE(kcf.initialize(frame, box));
    const KcfResponse located = kcf.locateWithResponse(frame);
    const cv::Rect area(cvRound(located.area.x), cvRound(located.area.y),
                        cvRound(located.area.width), cvRound(located.area.height));
    cv::Mat stretched;
    // Cell 12 has its centre at 12.5 * 8.33 = 104.2 pixels into the area, which starts near 55.8,
    // giving the box centre 160. Half a cell is about 4.2 pixels, so the bound of 1 below would
    // catch that error.
    cv::resize(located.map, stretched, area.size(), 0, 0, cv::INTER_LINEAR);
    cv::Point peak;
    cv::minMaxLoc(stretched, nullptr, nullptr, nullptr, &peak);
    // Pixel p covers p .. p + 1, so its centre is p + 0.5.
    EXPECT_NEAR(area.x + peak.x + 0.5, box.x + box.width / 2, 1.0);
    EXPECT_NEAR(area.y + peak.y + 0.5, box.y + box.height / 2, 1.0);
}

TEST(KcfTrackerTest, RetrainingTeachesTheModelANewAppearance) {
    // Gray frames learn fastest (rate 0.012); after 250 rounds the first look weighs 5%.
    const cv::Mat first = texturedFrame(CV_8UC1, 1);
    // A different seed gives unrelated texture, so the detection below cannot succeed on what was
    // learned from the first frame.
    const cv::Mat second = texturedFrame(CV_8UC1, 2);
    const cv::Rect2f box(140, 100, 40, 40);
    const cv::Point2f shift(6, -4);
    cv::Mat shifted;
    // The matrix maps source to destination, so the content moves 6 right and 4 up. The shift is
    // in whole pixels, and nearest-neighbour sampling copies values without blending them.
    cv::warpAffine(second, shifted, cv::Matx23f(1, 0, shift.x, 0, 1, shift.y), second.size(),
                   cv::INTER_NEAREST, cv::BORDER_REFLECT);

    KCFTracker kcf;
    ASSERT_TRUE(kcf.initialize(first, box));
    for (int round = 0; round < 250; ++round)
        kcf.retrainAt(second, box);
    // 0.988 to the power 250 is about 0.05, the share of the first look that remains.
    const KcfResponse located = kcf.locateWithResponse(shifted);
    EXPECT_NEAR(located.box.x, box.x + shift.x, 1.0);
    EXPECT_NEAR(located.box.y, box.y + shift.y, 1.0);
}

struct TrackingCase {
    const char* name;
    vt::SceneSpec scene;
    KcfOptions options;
    // Bounds measured on each scene with a margin: mean overlap 0.79 to 0.92 less 0.06,
    // size changes 1 to 16 plus about half.
    double minMeanOverlap;
    float minSizeRatio;  // final over initial box width
    float maxSizeRatio;
    int maxSizeChanges;  // frames whose box size differs from the previous one
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const TrackingCase& c, std::ostream* os) {
    *os << c.name;
}

class KcfTrackingTest : public ::testing::TestWithParam<TrackingCase> {};

TEST_P(KcfTrackingTest, FollowsTheObjectAndChangesSizeByOneScaleStepAtMost) {
    const TrackingCase& c = GetParam();
    const vt::SyntheticSequence sequence = vt::makeSequence(c.scene);
    KCFTracker kcf(c.options);
    cv::Rect2f previous = sequence.truth[0];
    int sizeChanges = 0;
    const vt::TrackingRun run =
        vt::trackSequence(kcf, sequence, [&](size_t t, const cv::Rect2f& box) {
            // Compares with the box of the frame before, starting from the first truth box, so a
            // jump of two scale steps in one frame fails even if the final size is right.
            EXPECT_TRUE(vt::oneScaleStepAtMost(previous, box)) << "frame " << t;
            // An exact comparison suits the count: a frame that keeps its scale must leave the
            // width unchanged to the last bit.
            if (box.width != previous.width) ++sizeChanges;
            previous = box;
        });
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.lost, 0);
    EXPECT_GT(run.meanOverlap, c.minMeanOverlap);
    const float sizeRatio = run.lastBox.width / sequence.truth[0].width;
    EXPECT_GE(sizeRatio, c.minSizeRatio);
    EXPECT_LE(sizeRatio, c.maxSizeRatio);
    // The penalty on the neighbouring scales keeps the size steady where it does not change.
    EXPECT_LE(sizeChanges, c.maxSizeChanges);
    EXPECT_GT(kcf.fps, 0.0);
}

// 60 frames of the small wandering scene with the object growing by `growth` a frame.
vt::SceneSpec sceneWith(float growth, bool gray = false, cv::Size objectSize = {48, 40}) {
    // Over the 59 steps after the first frame, growth 1.01 comes to about 1.8 times the size and
    // 0.99 to about 0.55, which the size-ratio bounds of the growing and shrinking cases enclose.
    vt::SceneSpec scene = vt::smallScene(vt::SceneMotion::kTranslation, 60);
    scene.objectSize = objectSize;
    scene.growth = growth;
    scene.gray = gray;
    return scene;
}

KcfOptions grayPixelOptions() {
    KcfOptions options;
    // Switching HOG off also drops the colour-name channels, even on colour frames, leaving one
    // channel of gray values.
    options.useHog = false;
    return options;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sequences, KcfTrackingTest,
    ::testing::Values(
        //           name                   scene                                 options              overlap  size ratio     size changes
        TrackingCase{"colour_moving",       sceneWith(1.0f),                      {},                  0.82,    0.85f, 1.1f,   10},
        TrackingCase{"colour_growing",      sceneWith(1.01f),                     {},                  0.73,    1.4f,  1.85f,  21},
        TrackingCase{"colour_shrinking",    sceneWith(0.99f, false, {80, 64}),    {},                  0.86,    0.5f,  0.65f,  21},
        TrackingCase{"gray_growing",        sceneWith(1.01f, true),               {},                  0.73,    1.4f,  1.85f,  24},
        TrackingCase{"gray_pixel_features", sceneWith(1.0f),                      grayPixelOptions(),  0.76,    0.9f,  1.1f,   3}),
    [](const ::testing::TestParamInfo<TrackingCase>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace velmora
