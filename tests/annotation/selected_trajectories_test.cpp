/*
 * Checks the selection of trajectories, where one trajectory is an unbroken run of frames holding
 * a box with the same label and id. Toggling a box finds its run in the sequence and adds it, or
 * drops it if already selected. The queries then work on the stored frame ranges, both ends
 * included.
 */
#include <gtest/gtest.h>

#include "annotation/selected_trajectories.h"
#include "two_objects.h"

namespace velmora {
namespace {

// Gives the index of the first car box on the frame, or -1 without one, so tests need not rely on
// the order of boxes.
int car_index(const GtSequence& sequence, int frame) {
    for (int i = 0; i < sequence[frame].count(); ++i) {
        if (sequence[frame].box(i).label == "car") return i;
    }
    return -1;
}

TEST(SelectedTrajectoriesTest, ToggleSelectsUpToTheGapAndDeselectsFromAnyFrame) {
    const GtSequence sequence = two_objects();
    SelectedTrajectories selected;
    selected.toggle(sequence, 10, car_index(sequence, 10));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0], (Trajectory{"car", 4, 7, 12}));

    // Same car and id, but the gap at frame 13 makes 14 to 20 a trajectory of its own.
    selected.toggle(sequence, 16, car_index(sequence, 16));
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[1], (Trajectory{"car", 4, 14, 20}));

    // Frame 7 was not the one clicked to select 7 to 12, yet it lies in that run and so removes
    // it. The later run moves down to index 0.
    selected.toggle(sequence, 7, car_index(sequence, 7));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].first, 14);
}

TEST(SelectedTrajectoriesTest, ToggleReachesTheEndsOfTheSequence) {
    GtSequence sequence;
    sequence.resize(3);
    for (FrameGt& frame : sequence.frames)
        frame.append_box(-1, 0, -1, {0, 0, 5, 5}, "a");
    SelectedTrajectories selected;
    selected.toggle(sequence, 1, 0);
    EXPECT_EQ(selected[0], (Trajectory{"a", -1, 0, 2}));
}

TEST(SelectedTrajectoriesTest, QueriesByFrame) {
    const GtSequence sequence = two_objects();
    SelectedTrajectories selected;
    selected.toggle(sequence, 10, car_index(sequence, 10));
    selected.toggle(sequence, 10, 0);  // person 1, frames 5..22

    EXPECT_EQ(selected.find(12, "car", 4), 0);
    EXPECT_EQ(selected.find(13, "car", 4), -1);
    EXPECT_EQ(selected.find(6, "person", 1), 1);
    EXPECT_EQ(selected.find(6, "person", 2), -1);
    EXPECT_TRUE(selected.any_active(22));
    EXPECT_FALSE(selected.any_active(23));
    EXPECT_EQ(selected.active_at(8), (std::vector<LabelId>{{"car", 4}, {"person", 1}}));
    EXPECT_EQ(selected.active_at(15), (std::vector<LabelId>{{"person", 1}}));
    // These are box indexes within the frame, not ids: the person is box 0 and the car box 1.
    EXPECT_EQ(selected.member_boxes(sequence, 8), (std::vector<int>{0, 1}));
    EXPECT_EQ(selected.member_boxes(sequence, 4), (std::vector<int>{}));

    selected.remove(0);
    EXPECT_EQ(selected.size(), 1);
    selected.clear();
    EXPECT_TRUE(selected.empty());
}

}  // namespace
}  // namespace velmora
