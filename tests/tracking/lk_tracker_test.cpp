/*
 * Runs the whole Lucas-Kanade tracker on generated frames, on warped copies of one frame and on an
 * object pasted over a still background. A tracker is started with initialize and then fed frames
 * through track, which returns whether the object was found and writes a box. The tests check the
 * accuracy of that box, the outlier mask left after a run, and two kinds of failure: a frame that
 * cannot be used, after which tracking resumes, and a lost object, which stays lost until
 * initialize is called again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "support/synthetic_sequence.h"
#include "support/tracking_run.h"
#include "tracking/lk/lk_tracker.h"

namespace {

namespace vt = velmora::testing;
using velmora::LKTracker;

// A textured frame; kObject is about where its object sits.
cv::Mat texturedFrame() {
    return vt::makeSequence(vt::smallScene(vt::SceneMotion::kTranslation, 1)).frames[0];
}
const cv::Rect_<float> kObject(130, 96, 60, 48);

// Starts the tracker on the first frame's truth and returns the mean overlap of the rest.
double meanOverlap(LKTracker& tracker, const vt::SyntheticSequence& sequence) {
    const vt::TrackingRun run = vt::trackSequence(tracker, sequence);
    // Does not stop the caller when the start fails; the caller's bound on the overlap is then
    // checked as well.
    EXPECT_TRUE(run.started);
    return run.meanOverlap;
}

// The frame scaled by `scale` about `centre` and then shifted.
cv::Mat warped(const cv::Mat& frame, double scale, cv::Point2f centre, cv::Point2f shift = {}) {
    // With angle 0 the matrix is a pure scaling that keeps `centre` in place. Its elements are
    // doubles, so at<double> is required.
    cv::Mat m = cv::getRotationMatrix2D(centre, 0, scale);
    // Added to the translation column, so the shift is in output pixels and is not scaled.
    m.at<double>(0, 2) += shift.x;
    m.at<double>(1, 2) += shift.y;
    cv::Mat out;
    // Reflection fills the area a shrunken frame leaves free with texture, so no artificial black
    // edge appears there.
    cv::warpAffine(frame, out, m, frame.size(), cv::INTER_LINEAR, cv::BORDER_REFLECT);
    return out;
}

cv::Point2f centreOf(const cv::Rect_<float>& box) {
    return {box.x + box.width / 2, box.y + box.height / 2};
}

void setVerbose(LKTracker& tracker, bool verbose) {
    // Replaces the whole parameter set: everything but the flag goes back to its default. The
    // struct ends with this function, so the tracker must not depend on the pointer afterwards.
    velmora::LKTrackerParams params;
    params.verbose = verbose;
    tracker.setParams(&params);
}

TEST(LkTrackerTest, InitNeedsTenPixelsEachWayInsideTheImage) {
    const cv::Mat frame = texturedFrame();
    // What counts is the part of the box inside the 320 x 240 frame. A box of width 10 at x = -1
    // keeps 9 columns and is refused, as is one starting at 311; {300, 220, 25, 25} keeps 20 x 20
    // and starts.
    const struct {
        cv::Rect_<float> box;
        bool starts;
    } cases[] = {{{20, 20, 9, 40}, false},    {{-1, 20, 10, 40}, false},
                 {{20, 20, 10, 10}, true},    {{311, 20, 20, 20}, false},
                 {{400, 300, 50, 50}, false}, {{300, 220, 25, 25}, true}};
    for (const auto& c : cases) {
        LKTracker tracker;
        EXPECT_EQ(tracker.initialize(frame, c.box), c.starts) << c.box;
    }
}

TEST(LkTrackerTest, LaysAnAdaptedGridOverTheBoxAndRestartsOnANewBox) {
    const cv::Mat frame = texturedFrame();
    LKTracker tracker;
    ASSERT_TRUE(tracker.initialize(frame, {50, 40, 100, 60}));
    EXPECT_EQ(tracker.grid().cols, 21);
    EXPECT_EQ(tracker.grid().rows, 16);
    EXPECT_EQ(tracker.grid().points[1], cv::Point2f(55, 40));
    EXPECT_EQ(tracker.mask().elementCount(), 21u * 16u);
    // A new mask has a zero for each grid point: nothing is an outlier before the first flow.
    EXPECT_EQ(std::count(tracker.mask().data, tracker.mask().data + 21 * 16, 0), 21 * 16);

    // The same object is started again; 30 / 3 + 1 = 11 points a side must replace the old 21 x 16
    // grid, mask included.
    ASSERT_TRUE(tracker.initialize(frame, {10, 10, 30, 30}));
    EXPECT_EQ(tracker.grid().cols, 11);
    EXPECT_EQ(tracker.grid().rows, 11);
    EXPECT_EQ(tracker.mask().elementCount(), 121u);
}

// Mean overlap on short generated scenes (occlusion has its own test below). The benchmark's 640 x
// 480 runs measured 0.92-1.00 per scene and these 320 x 240 ones 0.988-0.997; the bound leaves a
// margin below both.
TEST(LkTrackerTest, FollowsGeneratedScenes) {
    const struct {
        vt::SceneMotion motion;
        int frames;
    } scenes[] = {{vt::SceneMotion::kTranslation, 60},
                  {vt::SceneMotion::kScale, 60},
                  {vt::SceneMotion::kRotation, 60},
                  {vt::SceneMotion::kIllumination, 60}};
    for (const auto& scene : scenes) {
        // A new tracker for each scene, so no model or mask carries over from the one before.
        LKTracker tracker;
        const vt::SyntheticSequence sequence =
            vt::makeSequence(vt::smallScene(scene.motion, scene.frames));
        EXPECT_GT(meanOverlap(tracker, sequence), 0.95) << vt::nameOf(scene.motion);
    }
}

TEST(LkTrackerTest, CellsUnderAStaticOccluderBecomeOutliers) {
    // The bar covers the object's left third from frame 90.
    const vt::SyntheticSequence sequence =
        vt::makeSequence(vt::smallScene(vt::SceneMotion::kOcclusion, 101));
    LKTracker tracker;
    // Besides the bound, this call runs the sequence, so the mask read below is the one left by
    // the last frame, with the bar in place.
    EXPECT_GT(meanOverlap(tracker, sequence), 0.95);

    const zent::CTypedMatrix<unsigned char>& mask = tracker.mask();
    int leftOutliers = 0, leftCells = 0, rightOutliers = 0, rightCells = 0;
    for (int r = 0; r < mask.rows; ++r) {
        for (int c = 0; c < mask.cols; ++c) {
            // The bar's edge lies at a third of the width. The left quarter is well under it and
            // the right half well clear of it; the columns between are left out, because cells
            // near the edge may go either way.
            if (c < mask.cols / 4) {
                ++leftCells;
                // Outliers are stored as 1, so adding up the cells counts them.
                leftOutliers += mask.rowPtrs[r][c];
            } else if (c >= mask.cols / 2) {
                ++rightCells;
                rightOutliers += mask.rowPtrs[r][c];
            }
        }
    }
    EXPECT_GT(leftOutliers, 0.8 * leftCells);
    EXPECT_LT(rightOutliers, 0.1 * rightCells);
}

TEST(LkTrackerTest, RejectsAWidthJumpOfMoreThanTwentyPercent) {
    const cv::Mat frame = texturedFrame();

    LKTracker grows;
    ASSERT_TRUE(grows.initialize(frame, kObject));
    cv::Rect_<float> box;
    EXPECT_TRUE(grows.track(box, warped(frame, 1.15, centreOf(kObject))));
    // 60 * 1.15 = 69. Growth of 15% within one frame is still accepted.
    EXPECT_NEAR(box.width, 69.0, 1.0);

    LKTracker jumps;
    // The rejection is told from other failures by its printed message, so output must be on
    // before the frame is tracked.
    setVerbose(jumps, true);
    ASSERT_TRUE(jumps.initialize(frame, kObject));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(jumps.track(box, warped(frame, 1.25, centreOf(kObject))));
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const std::string prefix = "Invalid F2F Transform: scale_t = ";
    const size_t at = printed.find(prefix);
    // Stops if the message is absent: the position would be unusable for the substring below.
    ASSERT_NE(at, std::string::npos) << printed;
    // stod reads up to the comma after the number. The scale is estimated from the flow, so it is
    // compared with 1.25 within a tolerance.
    EXPECT_NEAR(std::stod(printed.substr(at + prefix.size())), 1.25, 0.02);
}

TEST(LkTrackerTest, AfterLosingEveryPointTheNextFrameFlowsFromTheLastAcceptedOne) {
    const cv::Mat frame = texturedFrame();
    LKTracker tracker;
    ASSERT_TRUE(tracker.initialize(frame, kObject));
    cv::Rect_<float> box;
    // A uniform frame has no gradients, so no point can be followed into it.
    const cv::Mat blank(frame.size(), frame.type(), cv::Scalar::all(128));
    EXPECT_FALSE(tracker.track(box, blank));
    // On failure the box is still written, with the last accepted position.
    EXPECT_EQ(box, kObject);

    // The shift is relative to the starting frame. Flow measured from the blank frame would find
    // nothing, so success shows that the blank one was not kept as the previous frame.
    EXPECT_TRUE(tracker.track(box, warped(frame, 1.0, {}, {6, 4})));
    EXPECT_NEAR(box.x, kObject.x + 6, 0.5);
    EXPECT_NEAR(box.y, kObject.y + 4, 0.5);
    EXPECT_NEAR(box.width, kObject.width, 0.5);
}

TEST(LkTrackerTest, KeepsTheFirstAspectRatioAndSidesOfTenPixels) {
    const cv::Mat frame = texturedFrame();
    const cv::Rect_<float> wide(140, 110, 40, 20);
    LKTracker tracker;
    ASSERT_TRUE(tracker.initialize(frame, wide));
    cv::Rect_<float> box;
    bool heldAtTen = false;
    double scale = 1.0;
    for (int f = 1; f <= 20; ++f) {
        scale *= 0.93;
        // The result is not checked, only the box. Each frame is warped from the original, not
        // from the last warp, so interpolation blur does not build up over 20 rounds.
        tracker.track(box, warped(frame, scale, centreOf(wide)));
        EXPECT_NEAR(box.width / box.height, 2.0, 1e-4) << "frame " << f;
        EXPECT_GE(box.height, 10.0f - 1e-4f) << "frame " << f;
        if (f == 4) {
            // 0.93 to the power 4 is 0.748, so the width should be near 29.9, still well above the
            // minimum of 20 that the height limit sets.
            EXPECT_NEAR(box.width, 40 * scale, 1.5);  // it follows the shrinking
        }
        // The height reaches 10 at half the first size, between frames 9 and 10. Remembering a
        // single hit is enough, because the later frames are bounded from below by the check
        // above.
        heldAtTen = heldAtTen || std::abs(box.height - 10.0f) < 1e-3f;
    }
    EXPECT_TRUE(heldAtTen);  // 40 x 20 shrunk to a quarter would be 10 x 5
}

// A textured object pasted on a still textured background, moving right by `speed` pixels a
// frame, or gone from frame `vanishesAt` on.
struct PastedObject {
    cv::Rect start;
    int speed = 0;
    int vanishesAt = -1;  // -1: stays

    // Frame 0 is the start position. The rectangle must stay inside the image, since frame() uses
    // it to cut out a region.
    cv::Rect at(int frame) const { return start + cv::Point(frame * speed, 0); }
    cv::Mat frame(int index) const {
        // Built once and shared by all objects; frame() pastes into a clone so that this
        // background stays unchanged.
        static const cv::Mat background = texturedFrame();
        static const cv::Mat texture = [] {
            vt::SceneSpec other = vt::smallScene(vt::SceneMotion::kTranslation, 1);
            // Another seed gives the object a texture that differs from the background it covers.
            other.seed = 99;
            return vt::makeSequence(other).frames[0];
        }();
        cv::Mat image = background.clone();
        // The object is absent from frame `vanishesAt` itself: with 3, frame 2 is the last to show
        // it.
        if (vanishesAt < 0 || index < vanishesAt)
            texture(cv::Rect({20, 20}, start.size())).copyTo(image(at(index)));
        return image;
    }
};

// The tracker says it lost the object on the frames where it no longer has it, never reports a
// box without its object as found, and keeps saying so until it is started again.
TEST(LkTrackerTest, ReportsAnObjectThatLeftItsBoxAsLost) {
    const struct {
        const char* what;
        PastedObject object;
        cv::Rect_<float> box;
        bool lost;  // the tracker should say so within the 30 frames
    } cases[] = {
        // Most of the box is still background: the flow settles on it and the object walks out.
        {"walks out of a loose box", {{100, 80, 30, 60}, 3}, {95, 75, 60, 70}, true},
        // The box shows the background that was behind the object.
        {"vanishes", {{100, 80, 30, 60}, 0, 3}, {100, 75, 30, 70}, true},
        {"fills its box and moves", {{100, 80, 40, 60}, 4}, {98, 75, 50, 70}, false},
    };
    // Each case checks every frame, not just the end, so a late or withdrawn loss report fails as
    // well.
    for (const auto& c : cases) {
        LKTracker tracker;
        ASSERT_TRUE(tracker.initialize(c.object.frame(0), c.box)) << c.what;
        int firstLoss = -1;
        for (int f = 1; f < 30; ++f) {
            cv::Rect_<float> box;
            const bool found = tracker.track(box, c.object.frame(f));
            const bool objectThere = c.object.vanishesAt < 0 || f < c.object.vanishesAt;
            // Counts as 0 once the object is gone, so a box reported as found from that frame on
            // fails the check below. The loss must therefore be noticed on the very frame where
            // the object vanishes.
            const double overlap =
                objectThere ? vt::intersectionOverUnion(box, cv::Rect_<float>(c.object.at(f)))
                            : 0.0;
            if (found) {
                EXPECT_GT(overlap, 0.1) << c.what << ", frame " << f;
                // Unlike the blank frame above, after which the next frame is found again, this
                // loss must be final.
                EXPECT_EQ(firstLoss, -1) << c.what << ": found again on frame " << f;
            } else if (firstLoss < 0) {
                firstLoss = f;
            }
        }
        EXPECT_EQ(firstLoss >= 0, c.lost) << c.what << ", first loss " << firstLoss;
    }
}

TEST(LkTrackerTest, ALostTrackerFollowsAgainOnceRestarted) {
    const PastedObject object{{100, 80, 30, 60}, 0, 3};
    LKTracker tracker;
    ASSERT_TRUE(tracker.initialize(object.frame(0), {100, 75, 30, 70}));
    cv::Rect_<float> box;
    // The object disappears at frame 3, so frames 3 and 4 already put the tracker into the lost
    // state that the assertion then confirms.
    for (int f = 1; f < 5; ++f)
        tracker.track(box, object.frame(f));
    ASSERT_FALSE(tracker.track(box, object.frame(5)));

    const PastedObject moving{{60, 80, 40, 60}, 4};
    // The new start must clear the lost state along with the old model and box. The object moves 4
    // pixels in one frame, which takes the box from x = 58 to 62.
    ASSERT_TRUE(tracker.initialize(moving.frame(0), {58, 75, 50, 70}));
    EXPECT_TRUE(tracker.track(box, moving.frame(1)));
    EXPECT_GT(vt::intersectionOverUnion(box, {62, 75, 50, 70}), 0.9) << box;
}

TEST(LkTrackerTest, PrintsDiagnosticsOnlyWhenVerbose) {
    const vt::SyntheticSequence sequence =
        vt::makeSequence(vt::smallScene(vt::SceneMotion::kTranslation, 10));
    for (const bool verbose : {false, true}) {
        LKTracker tracker;
        // Set before the sequence starts, so the quiet run covers initialize as well as track.
        setVerbose(tracker, verbose);
        ::testing::internal::CaptureStdout();
        // Run for its output; the overlap it returns is not needed here.
        meanOverlap(tracker, sequence);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        // The verbose run looks for one message that ten frames are enough to produce, while the
        // quiet run must print nothing at all.
        if (verbose)
            EXPECT_NE(printed.find("Drift restored by reference model\n"), std::string::npos);
        else
            EXPECT_EQ(printed, "");
    }
}

}  // namespace
