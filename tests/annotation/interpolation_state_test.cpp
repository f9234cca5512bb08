/*
 * Checks how a track turns a few keyframes into one box for every frame from the first keyframe to
 * the last. A test builds the track with begin, set_keyframe and recompute, then reads the derived
 * frames and boxes or asks box_at. When keyframes change later, recompute runs again before the
 * derived run is read. Expected boxes are exact integers, so the rounding of the sides is part of
 * what is pinned down.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "annotation/interpolation_state.h"

namespace velmora {

// GoogleTest finds this printer by argument-dependent lookup, which does not search an unnamed
// namespace, so it has to stay outside the one below.
void PrintTo(const BoxRect& r, std::ostream* os) {
    *os << "(" << r.x << "," << r.y << "," << r.w << "," << r.h << ")";
}

namespace {

// A track whose keyframes were stored in the given order, recomputed.
InterpolationState track_of(const std::vector<std::pair<int, BoxRect>>& keyframes) {
    InterpolationState track;
    track.begin();
    for (const auto& [frame, rect] : keyframes)
        EXPECT_TRUE(track.set_keyframe(frame, rect));
    // Runs once after the last keyframe, because the derived run depends on all of them together.
    // A refused keyframe fails the test, but the track is still returned.
    track.recompute();
    return track;
}

std::vector<int> keyframe_frames(const InterpolationState& track) {
    std::vector<int> frames;
    for (const Keyframe& keyframe : track.keyframes)
        frames.push_back(keyframe.frame);
    return frames;
}

TEST(InterpolationStateTest, EachSideMovesLinearlyBetweenTwoKeyframes) {
    // Over four frames the left side goes 0 to 4 and the right side 10 to 18, so x gains 1 and the
    // width 1 per frame. The top goes 0 to 8 and the bottom 10 to 26, so y gains 2 and the height
    // 2.
    const InterpolationState track = track_of({{10, {0, 0, 10, 10}}, {14, {4, 8, 14, 18}}});
    EXPECT_EQ(track.interpolated_frames, (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(track.interpolated_boxes,
              (std::vector<BoxRect>{
                  {0, 0, 10, 10}, {1, 2, 11, 12}, {2, 4, 12, 14}, {3, 6, 13, 16}, {4, 8, 14, 18}}));
}

TEST(InterpolationStateTest, SidesRoundHalfUpAndKeepWholeValues) {
    // Halves round up, also below 0 (rounding half away from zero would differ there), and
    // whole values stay as they are on both sides of 0, so a keyframe left of the image is
    // reproduced where it was drawn.
    struct Case {
        // The second keyframe lies on frame number "frames" and the first on 0, so the run has
        // frames + 1 positions, both ends included.
        int from, to, frames;
        std::vector<int> expected;  // x on every frame of the run
    };
    const Case cases[] = {
        {0, 1, 2, {0, 1, 1}},     // 0.5 -> 1
        {0, -1, 2, {0, 0, -1}},   // -0.5 -> 0
        {0, -3, 2, {0, -1, -3}},  // -1.5 -> -1
        {0, -2, 2, {0, -1, -2}},  // -1 stays
        {0, 2, 3, {0, 1, 1, 2}},  // 0.67 -> 1, 1.33 -> 1
        {5, 5, 3, {5, 5, 5, 5}},  // no movement
        {-7, 0, 2, {-7, -3, 0}},  // -3.5 -> -3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to << " in " << c.frames);
        const InterpolationState track =
            track_of({{0, {c.from, 0, 10, 10}}, {c.frames, {c.to, 0, 10, 10}}});
        std::vector<int> xs;
        for (const BoxRect& box : track.interpolated_boxes)
            xs.push_back(box.x);
        EXPECT_EQ(xs, c.expected);
    }
}

TEST(InterpolationStateTest, OneKeyframeGivesOneBoxOnItsFrame) {
    const InterpolationState track = track_of({{7, {3, 4, 20, 10}}});
    EXPECT_EQ(track.interpolated_frames, std::vector<int>{7});
    EXPECT_EQ(track.interpolated_boxes, std::vector<BoxRect>{BoxRect(3, 4, 20, 10)});
    // A run of one frame has no neighbours to extend to: box_at gives nothing on either side of
    // it.
    EXPECT_EQ(track.box_at(7), BoxRect(3, 4, 20, 10));
    EXPECT_EQ(track.box_at(6), std::nullopt);
    EXPECT_EQ(track.box_at(8), std::nullopt);
}

TEST(InterpolationStateTest, KeyframesStoredOutOfOrderAreSortedAndCoverTheRunOnce) {
    const InterpolationState track =
        track_of({{20, {40, 0, 10, 10}}, {5, {10, 0, 10, 10}}, {12, {24, 0, 16, 20}}});
    EXPECT_EQ(keyframe_frames(track), (std::vector<int>{5, 12, 20}));
    // Frames 5 to 20 inclusive make 16. Frame 12 ends one segment and starts the next, so listing
    // it for both would give 17.
    ASSERT_EQ(track.interpolated_frames.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(track.interpolated_frames[i], 5 + i);
    // Each keyframe's own box is reproduced on its frame.
    for (const Keyframe& keyframe : track.keyframes)
        EXPECT_EQ(track.box_at(keyframe.frame), keyframe.rect) << keyframe.frame;
    EXPECT_EQ(track.box_at(6), BoxRect(12, 0, 11, 11));  // 10 + 14/7, 10 + 6/7 rounded
}

TEST(InterpolationStateTest, AKeyframeOnAFrameThatHasOneReplacesIt) {
    InterpolationState track = track_of({{3, {0, 0, 10, 10}}, {9, {60, 0, 10, 10}}});
    EXPECT_TRUE(track.set_keyframe(9, {30, 30, 40, 20}));
    track.recompute();
    ASSERT_EQ(keyframe_frames(track), (std::vector<int>{3, 9}));
    EXPECT_EQ(track.keyframes[1].rect, BoxRect(30, 30, 40, 20));
    // The stored ratio is width over height and follows the new rectangle: 40 / 20 = 2, where the
    // replaced square had 1.
    EXPECT_DOUBLE_EQ(track.keyframes[1].ratio, 2.0);
    EXPECT_EQ(track.box_at(9), BoxRect(30, 30, 40, 20));
    // Frame 6 is halfway from 3 to 9: left 0 to 30 gives 15, right 10 to 70 gives 40, hence width
    // 25. Top 15 and bottom 30 give height 15.
    EXPECT_EQ(track.box_at(6), BoxRect(15, 15, 25, 15));
}

TEST(InterpolationStateTest, ARectangleWithoutAreaIsNotStored) {
    InterpolationState track = track_of({{4, {1, 2, 30, 15}}});
    for (const BoxRect& empty :
         {BoxRect{1, 1, 0, 10}, BoxRect{1, 1, 10, 0}, BoxRect{1, 1, -5, 10}}) {
        // Frame 4 already has a keyframe and frame 8 has none, so a refusal is checked both where
        // it could overwrite and where it could add.
        EXPECT_FALSE(track.set_keyframe(4, empty));
        EXPECT_FALSE(track.set_keyframe(8, empty));
    }
    ASSERT_EQ(track.keyframes.size(), 1u);
    EXPECT_EQ(track.keyframes[0], (Keyframe{4, {1, 2, 30, 15}, 2.0}));
}

TEST(InterpolationStateTest, RemovingAKeyframeShortensOrBridgesTheRun) {
    InterpolationState track =
        track_of({{0, {0, 0, 10, 10}}, {2, {100, 0, 10, 10}}, {4, {40, 0, 10, 10}}});
    // Frame 1 has an interpolated box but no keyframe, so there is nothing to remove.
    EXPECT_FALSE(track.remove_keyframe(1));
    EXPECT_TRUE(track.remove_keyframe(2));
    track.recompute();
    EXPECT_EQ(keyframe_frames(track), (std::vector<int>{0, 4}));
    // With the keyframe at x = 100 gone, frame 2 is halfway between 0 and 40.
    EXPECT_EQ(track.box_at(2), BoxRect(20, 0, 10, 10));

    EXPECT_TRUE(track.remove_keyframe(4));
    EXPECT_TRUE(track.remove_keyframe(0));
    track.recompute();
    EXPECT_TRUE(track.interpolated_frames.empty());
    EXPECT_TRUE(track.interpolated_boxes.empty());
    EXPECT_EQ(track.keyframe_at(0), nullptr);
}

TEST(InterpolationStateTest, BeginForgetsThePreviousTrack) {
    InterpolationState track = track_of({{2, {0, 0, 10, 10}}});
    track.label = "car";
    track.id = 4;
    track.difficult = true;
    // Each field is moved away from what begin should leave, or the checks below would pass
    // without a reset. Interpolation mode is the one that begin switches on.
    track.interpolation_mode = false;
    track.begin();
    EXPECT_TRUE(track.interpolation_mode);
    EXPECT_TRUE(track.unnamed());
    EXPECT_FALSE(track.difficult);
    EXPECT_TRUE(track.keyframes.empty());
    EXPECT_TRUE(track.interpolated_frames.empty());
    EXPECT_TRUE(track.interpolated_boxes.empty());
}

}  // namespace
}  // namespace velmora
