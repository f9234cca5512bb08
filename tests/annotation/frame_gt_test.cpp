#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "annotation/frame_gt.h"

namespace velmora {
namespace {

// Three boxes whose side lists carry distinct values, so a test can tell whether entry i
// of every list still belongs to box i after an operation.
FrameGt three_boxes() {
    FrameGt frame;
    // The first box counts as loaded and the next two as new, a difference that cancel_last_new
    // depends on.
    frame.append_box(1, 0, 10, {0, 0, 10, 10}, "car", 1.5);
    frame.append_new(2, 0, 20, {5, 5, 20, 10}, "car", 2.5);
    frame.append_new(1, 1, 30, {9, 9, 30, 10}, "person", 3.5);
    // Appending makes the frame dirty, so it is cleaned here; a dirty frame after a test's
    // operation is then that operation's doing.
    frame.mark_clean();
    return frame;
}

// What one box should look like, combining values from the box itself with its entries in the side
// lists.
struct Expected {
    std::string label;
    int id;
    int slot;
    double aspect;
};

void expect_boxes(const FrameGt& frame, const std::vector<Expected>& expected) {
    // A fatal check, because the loop indexes expected by the frame's own count and would run past
    // its end if the frame held more boxes.
    ASSERT_EQ(frame.count(), static_cast<int>(expected.size()));
    for (int i = 0; i < frame.count(); ++i) {
        // Adds the box index to the failure messages of the checks below.
        SCOPED_TRACE("box " + std::to_string(i));
        EXPECT_EQ(frame.box(i).label, expected[i].label);
        EXPECT_EQ(frame.box(i).id, expected[i].id);
        EXPECT_EQ(frame.tracker_slot(i), expected[i].slot);
        EXPECT_DOUBLE_EQ(frame.aspect(i), expected[i].aspect);
    }
}

// These mirror three_boxes. A and B share a label while A and C share an ID, so an operation that
// matched on only one of the two would remove or keep the wrong box.
const Expected A{"car", 1, 10, 1.5};
const Expected B{"car", 2, 20, 2.5};
const Expected C{"person", 1, 30, 3.5};

// One removal and its outcome: the operation's return value, the boxes that remain in order, and
// whether the frame became dirty.
struct RemovalCase {
    const char* name;
    std::function<int(FrameGt&)> operation;
    int result;
    std::vector<Expected> remaining;
    bool dirty;
};

class RemovalTest : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(RemovalTest, KeepsSideListsWithTheirBoxes) {
    const RemovalCase& c = GetParam();
    FrameGt frame = three_boxes();
    // The operation must run before the checks below, as it changes the frame in place.
    EXPECT_EQ(c.operation(frame), c.result);
    expect_boxes(frame, c.remaining);
    EXPECT_EQ(frame.dirty(), c.dirty);
}

INSTANTIATE_TEST_SUITE_P(
    FrameGt, RemovalTest,
    ::testing::Values(RemovalCase{"erase_middle",
                                  [](FrameGt& f) {
                                      f.erase(1);
                                      // The case needs an int, so erase is paired with a fixed 0
                                      // that matches the expected result.
                                      return 0;
                                  },
                                  0,
                                  {A, C},
                                  true},
                      RemovalCase{"erase_outside",
                                  [](FrameGt& f) {
                                      // Index 3 is one past the last box, so nothing is removed
                                      // and the frame stays clean.
                                      f.erase(3);
                                      return 0;
                                  },
                                  0,
                                  {A, B, C},
                                  false},
                      RemovalCase{"remove_by_label_id",
                                  [](FrameGt& f) { return f.remove_by_label_id("car", 1); },
                                  1,
                                  {B, C},
                                  true},
                      RemovalCase{"remove_by_label_id_none",
                                  [](FrameGt& f) { return f.remove_by_label_id("Car", 1); },
                                  0,
                                  {A, B, C},
                                  false},
                      RemovalCase{"keep_only",
                                  [](FrameGt& f) {
                                      // A shares its label with the first pair and C shares its ID
                                      // with the second, yet both go because neither matches a
                                      // whole pair. The result counts the boxes removed.
                                      return f.keep_only({{"car", 2}, {"bus", 1}});
                                  },
                                  2,
                                  {B},
                                  true},
                      RemovalCase{"keep_only_everything",
                                  [](FrameGt& f) {
                                      // Every box is listed, so the count is 0 and the frame must
                                      // not turn dirty.
                                      return f.keep_only({{"car", 1}, {"car", 2}, {"person", 1}});
                                  },
                                  0,
                                  {A, B, C},
                                  false},
                      RemovalCase{"cancel_last_new_without_pairs",
                                  [](FrameGt& f) { return f.cancel_last_new({}); },
                                  2,
                                  {A, B},
                                  true},
                      RemovalCase{"cancel_last_new_skips_protected",
                                  [](FrameGt& f) {
                                      // C is the newest box but is protected, so the search moves
                                      // back to B. The result is the index B had, 1.
                                      return f.cancel_last_new({{"person", 1}});
                                  },
                                  1,
                                  {A, C},
                                  true},
                      RemovalCase{"cancel_last_new_all_protected",
                                  [](FrameGt& f) {
                                      // Both new boxes are protected and A was loaded, which
                                      // leaves no candidate and gives -1.
                                      return f.cancel_last_new({{"person", 1}, {"car", 2}});
                                  },
                                  -1,
                                  {A, B, C},
                                  false},
                      RemovalCase{
                          "clear_boxes", [](FrameGt& f) { return f.clear_boxes(); }, 0, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameGtTest, CancelLastNewNeverRemovesALoadedBox) {
    FrameGt frame;
    frame.append_box(-1, 0, -1, {0, 0, 10, 10}, "loaded");
    EXPECT_EQ(frame.cancel_last_new({}), -1);
    EXPECT_EQ(frame.count(), 1);
}

TEST(FrameGtTest, RejectedAppendsAndEditsLeaveTheFrameUntouched) {
    FrameGt frame;
    // A zero width is refused here, and a negative height on the next line.
    EXPECT_EQ(frame.append_box(1, 0, -1, {0, 0, 0, 5}, "a"), -1);
    EXPECT_EQ(frame.append_new(1, 0, -1, {0, 0, 5, -1}, "a"), -1);
    EXPECT_EQ(frame.clear_boxes(), -1);
    // Index 0 is already out of range in an empty frame.
    EXPECT_EQ(frame.set_label(0, "a"), -1);
    EXPECT_EQ(frame.set_label_id_difficult(-1, "a", 1, 0), -1);
    EXPECT_EQ(frame.count(), 0);
    EXPECT_FALSE(frame.dirty());

    frame = three_boxes();
    EXPECT_EQ(frame.set_label(3, "x"), -1);
    // The index is valid this time; the zero width alone causes the refusal.
    EXPECT_EQ(frame.set_rect(1, {0, 0, 0, 4}, false), -1);
    expect_boxes(frame, {A, B, C});
    EXPECT_FALSE(frame.dirty());
}

TEST(FrameGtTest, AppendComputesAspectAndMarksNewBoxes) {
    FrameGt frame;
    // Without an explicit aspect the ratio comes from the size, 40 / 20 = 2.
    EXPECT_EQ(frame.append_box(3, 1, 7, {1, 2, 40, 20}, "car"), 0);
    // The given aspect of 4.0 takes precedence over the 30 / 60 = 0.5 of the size. The ID of -1
    // and the empty label are accepted.
    EXPECT_EQ(frame.append_new(-1, 0, -1, {1, 2, 30, 60}, "", 4.0), 1);
    EXPECT_TRUE(frame.dirty());
    EXPECT_DOUBLE_EQ(frame.aspect(0), 2.0);
    EXPECT_DOUBLE_EQ(frame.aspect(1), 4.0);
    EXPECT_FALSE(frame.box(0).is_new);
    EXPECT_TRUE(frame.box(1).is_new);
    EXPECT_EQ(frame.box(0).classid, -1);
    EXPECT_EQ(frame.box(0).pose, "Unspecified");
    EXPECT_EQ(frame.box(0).difficult, 1);
    // Being appended does not count as being modified; the two marks are separate.
    EXPECT_FALSE(frame.modified(0));

    frame.clear_new_flags();
    EXPECT_FALSE(frame.box(1).is_new);
}

TEST(FrameGtTest, AppendCopyTakesTheMissingAspectFromTheRightSize) {
    GtBox box;
    // The pixel size gives 30 / 10 = 3 and the normalized size 0.2 / 0.4 = 0.5, so the resulting
    // aspect reveals which of them was used.
    box.w = 30;
    box.h = 10;
    box.nw = 0.2f;
    box.nh = 0.4f;
    box.is_new = true;
    FrameGt frame;
    // An aspect of 0.0 asks for a computed one, and the flag after it selects the normalized size
    // when true.
    frame.append_copy(box, 0.0, false, -1);
    frame.append_copy(box, 0.0, true, 4);
    frame.append_copy(box, 7.0, true, -1);
    EXPECT_DOUBLE_EQ(frame.aspect(0), 3.0);
    // The ratio comes from floats that cannot hold 0.2 and 0.4 exactly, hence the tolerance.
    EXPECT_NEAR(frame.aspect(1), 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(frame.aspect(2), 7.0);
    EXPECT_EQ(frame.tracker_slot(1), 4);
    EXPECT_TRUE(frame.box(0).is_new);
    EXPECT_TRUE(frame.dirty());
}

TEST(FrameGtTest, AppendCopyTakesOverAMovedBoxLikeACopiedOne) {
    GtBox box;
    box.w = 30;
    box.h = 10;
    box.label = std::string(40, 'L');  // long enough to live outside the string object
    FrameGt copied;
    FrameGt moved;
    // Reserving makes room only: the count stays 0 and the frame stays clean.
    moved.reserve(3);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_FALSE(moved.dirty());
    copied.append_copy(box, 0.0, false, 2);
    // The temporary copy is an rvalue, so box itself remains intact, and the result must equal
    // that of the plain copy above.
    moved.append_copy(GtBox(box), 0.0, false, 2);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.box(0).label, copied.box(0).label);
    EXPECT_DOUBLE_EQ(moved.aspect(0), copied.aspect(0));
    EXPECT_EQ(moved.tracker_slot(0), 2);
    EXPECT_TRUE(moved.dirty());
}

// A restored box is exactly the stored one: no aspect is derived, and the frame's marks are
// the caller's to set.
TEST(FrameGtTest, AppendRestoredKeepsTheBoxAndAspectAsGivenAndLeavesTheMarks) {
    GtBox box;
    box.w = 30;
    box.h = 10;
    box.nw = 0.2f;
    box.nh = 0.4f;
    box.is_new = true;
    box.tracker_lost = true;
    FrameGt frame;
    frame.append_restored(box, -2.0);
    frame.append_restored(box, 0.0);
    EXPECT_FALSE(frame.dirty());
    ASSERT_EQ(frame.count(), 2);
    EXPECT_EQ(frame.box(0), box);
    EXPECT_DOUBLE_EQ(frame.aspect(0), -2.0);
    EXPECT_DOUBLE_EQ(frame.aspect(1), 0.0);
    EXPECT_EQ(frame.tracker_slot(0), -1);
    EXPECT_FALSE(frame.modified(0));

    frame.mark_dirty();
    frame.append_restored(box, 1.0);
    EXPECT_TRUE(frame.dirty());
}

TEST(FrameGtTest, SetRectMarksTheBoxModifiedAndKeepsOrTakesTheAspect) {
    FrameGt frame = three_boxes();
    // Both boxes get a 50 x 10 rectangle, whose own ratio is 5. With true the first keeps its old
    // 1.5; with false the second takes 5.
    EXPECT_EQ(frame.set_rect(0, {3, 4, 50, 10}, true), 0);
    EXPECT_EQ(frame.set_rect(1, {3, 4, 50, 10}, false), 1);
    EXPECT_TRUE(frame.modified(0));
    EXPECT_TRUE(frame.modified(1));
    EXPECT_FALSE(frame.modified(2));
    EXPECT_DOUBLE_EQ(frame.aspect(0), 1.5);
    EXPECT_DOUBLE_EQ(frame.aspect(1), 5.0);
    EXPECT_EQ(frame.box(0).x, 3);
    EXPECT_EQ(frame.box(0).w, 50);
    EXPECT_TRUE(frame.dirty());

    frame.clear_modified(0);
    EXPECT_FALSE(frame.modified(0));
}

TEST(FrameGtTest, ResetKeepsTheImageSizeOnly) {
    FrameGt frame = three_boxes();
    frame.width = 640;
    frame.height = 480;
    frame.depth = 3;
    frame.database = "KITTI";
    frame.segmented = "1";
    frame.set_normalized(true);
    // Guarantees a dirty frame before the reset, so the clean state afterwards is the work of
    // reset.
    frame.mark_dirty();
    frame.reset();
    EXPECT_EQ(frame.count(), 0);
    EXPECT_FALSE(frame.dirty());
    EXPECT_FALSE(frame.normalized());
    EXPECT_EQ(frame.database, "Unknown");
    EXPECT_EQ(frame.segmented, "0");
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    EXPECT_EQ(frame.depth, 3);
}

// A normalized rectangle, the image size to scale it by, and the pixel rectangle expected from
// them.
struct NormalizedCase {
    const char* name;
    int width;
    int height;
    float nx, ny, nw, nh;
    BoxRect expected;
};

class ResolveNormalizedTest : public ::testing::TestWithParam<NormalizedCase> {};

TEST_P(ResolveNormalizedTest, ConvertsWithHalfUpRounding) {
    const NormalizedCase& c = GetParam();
    GtBox box;
    box.nx = c.nx;
    box.ny = c.ny;
    box.nw = c.nw;
    box.nh = c.nh;
    FrameGt frame;
    // The box enters with its normalized values alone; its pixel fields are filled in by
    // resolve_normalized below.
    frame.append_copy(box, 0.0, true, -1);
    frame.set_normalized(true);
    frame.width = c.width;
    frame.height = c.height;
    frame.resolve_normalized();
    EXPECT_FALSE(frame.normalized());
    const GtBox& resolved = frame.box(0);
    EXPECT_EQ((BoxRect{resolved.x, resolved.y, resolved.w, resolved.h}), c.expected);
}

// The position is the left and top edge, even in the case called centre: 640 * 0.5 = 320 is x, and
// the right edge 640 * 0.75 = 480 leaves a width of 160.
INSTANTIATE_TEST_SUITE_P(
    FrameGt, ResolveNormalizedTest,
    ::testing::Values(
        NormalizedCase{"centre", 640, 480, 0.5f, 0.5f, 0.25f, 0.1f, {320, 240, 160, 48}},
        // 480 * 0.104166 = 49.99 rounds to 50.
        NormalizedCase{
            "darknet", 640, 480, 0.15625f, 0.104166f, 0.3125f, 0.208333f, {100, 50, 200, 100}},
        // Half a pixel rounds up: the left edge 3 * 0.5 = 1.5 -> 2, the right edge 3 * 1.0 = 3;
        // the width is what lies between the rounded edges.
        NormalizedCase{"half_up", 3, 3, 0.5f, 0.5f, 0.5f, 0.5f, {2, 2, 1, 1}},
        // Edges rounded on their own: 10 * 0.14 = 1.4 -> 1 and 10 * 0.28 = 2.8 -> 3 give a
        // width of 2, where rounding 10 * 0.14 for the width gave 1 and moved the right edge.
        NormalizedCase{
            "edges_round_on_their_own", 10, 10, 0.14f, 0.14f, 0.14f, 0.14f, {1, 1, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameGtTest, ResolveNormalizedWaitsForTheImageSize) {
    GtBox box;
    box.nx = 0.5f;
    box.ny = box.nw = box.nh = 0.5f;
    FrameGt frame;
    frame.append_copy(box, 0.0, true, -1);
    frame.set_normalized(true);
    // The frame holds a box but was given no image size, so the call must leave both the flag and
    // the pixel values as they are for a later attempt.
    frame.resolve_normalized();
    EXPECT_TRUE(frame.normalized());
    EXPECT_EQ(frame.box(0).x, 0);

    FrameGt empty;
    empty.set_normalized(true);
    // With no boxes there is nothing to scale, so the flag is cleared even without an image size.
    empty.resolve_normalized();
    EXPECT_FALSE(empty.normalized());
}

TEST(FrameGtTest, ResolveNormalizedSaturatesValuesNoImageCanHold) {
    GtBox box;
    // A NaN position also makes the right edge NaN, so x and the width both come out as 0.
    box.nx = std::numeric_limits<float>::quiet_NaN();
    // Scaled by 100 this lies far beyond the int range. The top and bottom edges both saturate at
    // the largest int, which leaves a height of 0 between them.
    box.ny = 1e30f;
    box.nw = -1e30f;
    box.nh = 0.5f;
    FrameGt frame;
    frame.append_copy(box, 1.0, true, -1);
    frame.set_normalized(true);
    frame.width = frame.height = 100;
    frame.resolve_normalized();
    // Edges that saturate or are NaN leave no width or height, which no save writes.
    EXPECT_EQ(frame.box(0).x, 0);
    EXPECT_EQ(frame.box(0).y, std::numeric_limits<int>::max());
    EXPECT_EQ(frame.box(0).w, 0);
    EXPECT_EQ(frame.box(0).h, 0);
}

}  // namespace
}  // namespace velmora
