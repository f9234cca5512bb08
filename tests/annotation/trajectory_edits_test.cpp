/*
 * Checks edits that act on whole selected trajectories: truncating, relabelling and deleting. Each
 * test selects a car run, opens a DocumentEdit, applies one operation and lets the edit go out of
 * scope before looking at the document. The results are read from the boxes, the dirty flags, the
 * selection and the undo step, which have to agree with each other.
 */
#include <gtest/gtest.h>

#include "annotation/trajectory_edits.h"
#include "two_objects.h"

namespace velmora {
namespace {

class TrajectoryEditsTest : public ::testing::Test {
  protected:
    // The reload object is a temporary that ends with this statement, so the document is complete
    // before a test selects anything.
    void SetUp() override { DocumentReload(document).sequence() = two_objects(); }

    int car_index(int frame) const {
        const FrameGt& gt = document.sequence()[frame];
        for (int i = 0; i < gt.count(); ++i) {
            if (gt.box(i).label == "car") return i;
        }
        return -1;
    }

    void select_car_at(int frame) {
        document.selection().toggle(document.sequence(), frame, car_index(frame));
    }

    AnnotationDocument document;
};

TEST_F(TrajectoryEditsTest, TruncateDeletesTheContinuationAsOneUndoableEdit) {
    {
        DocumentReload reload(document);
        // Same label and id as the selected run, but separated from it by frames without a car, so
        // truncation must leave it alone.
        reload.sequence()[5].append_box(4, 0, -1, {0, 0, 5, 5}, "car");  // outside it
        reload.sequence()[5].mark_clean();
    }
    select_car_at(16);  // car 14..20
    {
        // The edit gets its own block because the checks on unsaved state and undo have to run
        // after it has ended.
        DocumentEdit edit(document, EditKind::TrackingPass, 15);
        truncate_selected_after(edit, 15);
        EXPECT_EQ(edit.selection()[0], (Trajectory{"car", 4, 14, 15}));
    }
    EXPECT_TRUE(document.unsaved());
    for (int f = 16; f <= 20; ++f) {
        EXPECT_EQ(car_index(f), -1) << f;
        EXPECT_TRUE(document.sequence()[f].dirty()) << f;
        EXPECT_EQ(document.sequence()[f].count(), 1) << f;  // the person stays
    }
    EXPECT_NE(car_index(15), -1);
    // Frame 15 is the last one kept. Its box is untouched, so it must not turn dirty or appear in
    // the undo step.
    EXPECT_FALSE(document.sequence()[15].dirty());
    EXPECT_NE(car_index(5), -1);
    ASSERT_NE(document.next_undo(), nullptr);
    EXPECT_EQ(document.next_undo()->frames(), (std::vector<int>{16, 17, 18, 19, 20}));

    document.undo();
    for (int f = 16; f <= 20; ++f)
        EXPECT_NE(car_index(f), -1) << f;
    // Undoing the sole edit brings back the loaded state, so nothing is left to save.
    EXPECT_FALSE(document.unsaved());
}

TEST_F(TrajectoryEditsTest, TruncateIgnoresTrajectoriesNotContainingTheFrame) {
    select_car_at(8);  // car 7..12
    {
        // Frame 13 is the gap right after the run. An edit that changes nothing leaves no undo
        // step and no unsaved mark.
        DocumentEdit edit(document, EditKind::TrackingPass, 13);
        truncate_selected_after(edit, 13);
    }
    EXPECT_EQ(document.selection()[0].last, 12);
    EXPECT_FALSE(document.unsaved());
    EXPECT_FALSE(document.can_undo());
}

TEST_F(TrajectoryEditsTest, RelabelRewritesEveryBoxOfTheTrajectory) {
    select_car_at(8);  // car 7..12
    {
        DocumentEdit edit(document, EditKind::Relabel, 8);
        relabel_selected(edit, 0, "truck", 9, 1);
    }
    EXPECT_TRUE(document.unsaved());
    // The selection entry takes the new label and id too; otherwise it would no longer match the
    // boxes it stands for.
    EXPECT_EQ(document.selection()[0], (Trajectory{"truck", 9, 7, 12}));
    for (int f = 7; f <= 12; ++f) {
        const GtBox& box = document.sequence()[f].box(1);  // the person comes first
        EXPECT_EQ(box.label, "truck") << f;
        EXPECT_EQ(box.id, 9) << f;
        EXPECT_EQ(box.difficult, 1) << f;
    }
    EXPECT_NE(car_index(14), -1);  // the part after the gap keeps its label
    EXPECT_FALSE(document.sequence()[14].dirty());
}

TEST_F(TrajectoryEditsTest, DeleteTakesTheTrajectoryOnEveryFrameItSpans) {
    select_car_at(8);  // car 7..12
    {
        DocumentEdit edit(document, EditKind::DeleteTrajectory, 8);
        delete_selected(edit, 0);
    }
    // The entry goes together with its boxes, so the selection does not keep a trajectory that is
    // no longer there.
    EXPECT_TRUE(document.selection().empty());
    for (int f = 7; f <= 12; ++f)
        EXPECT_EQ(car_index(f), -1) << f;
    EXPECT_NE(car_index(14), -1);
    EXPECT_EQ(document.next_undo()->kind(), EditKind::DeleteTrajectory);
}

}  // namespace
}  // namespace velmora
