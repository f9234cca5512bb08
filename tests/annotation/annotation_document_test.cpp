/*
 * Exercises the undo history of an annotation document together with its unsaved state, ID
 * counters and selection. Changes are made through scoped edit and reload objects, and the tests
 * let a scope end before they examine the outcome. Most start from the same ten clean frames, so a
 * later dirty frame or history entry comes from the test's own steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "annotation/document_edit.h"

namespace velmora {
namespace {

// Ten clean frames; frame 2 holds "car" 0.
void load_ten_frames(AnnotationDocument& document) {
    // The order matters: the box must be in place before the counters are rebuilt from the
    // sequence, and marking its frame clean lets the document start out as saved.
    DocumentReload reload(document);
    reload.sequence().clear();
    reload.sequence().resize(10);
    reload.sequence()[2].append_box(0, 0, -1, {10, 10, 20, 20}, "car");
    reload.sequence()[2].mark_clean();
    reload.auto_ids().rebuild(reload.sequence());
}

// The edit's scope ends with this function, so each call makes one undo step.
void add_box(AnnotationDocument& document, int frame, int x = 1) {
    DocumentEdit edit(document, EditKind::AddBox, frame);
    const int id = edit.auto_ids().next_id("car", edit.sequence());
    edit.frame(frame).append_new(id, 0, -1, {x, 1, 5, 5}, "car");
}

TEST(AnnotationDocumentTest, UndoAndRedoRestoreTheExactFramesAndCounters) {
    AnnotationDocument document;
    load_ten_frames(document);
    // These are copies, so the edit and the steps below cannot change what they are compared with.
    const GtSequence before = document.sequence();
    const AutoIdTable counters_before = document.auto_ids();
    {
        // The edit names frame 4 but changes frames 2 and 3. Undo and redo must report the named
        // frame, while the history entry lists the changed ones.
        DocumentEdit edit(document, EditKind::ClearRange, 4);
        edit.frame(2).clear_boxes();
        edit.frame(3).append_box(7, 1, -1, {3, 3, 8, 8}, "bus");
        edit.frame(4);  // looked at, not changed
        // Advances a counter inside the edit, so undo has to restore the ID table as well as the
        // frames.
        edit.auto_ids().next_id("bus", edit.sequence());
    }
    const GtSequence after = document.sequence();
    const AutoIdTable counters_after = document.auto_ids();
    ASSERT_NE(document.next_undo(), nullptr);
    EXPECT_EQ(document.next_undo()->frames(), (std::vector<int>{2, 3}));
    EXPECT_STREQ(edit_kind_name(document.next_undo()->kind()), "GT Clear");

    EXPECT_EQ(document.undo(), 4);
    EXPECT_EQ(document.sequence().frames, before.frames);
    EXPECT_EQ(document.auto_ids(), counters_before);
    EXPECT_FALSE(document.can_undo());
    EXPECT_EQ(document.redo(), 4);
    EXPECT_EQ(document.sequence().frames, after.frames);
    EXPECT_EQ(document.auto_ids(), counters_after);
    EXPECT_FALSE(document.redo().has_value());
}

TEST(AnnotationDocumentTest, UnsavedFollowsTheHistoryAcrossASave) {
    AnnotationDocument document;
    load_ten_frames(document);
    EXPECT_FALSE(document.unsaved());
    add_box(document, 5);
    document.mark_saved();
    add_box(document, 6);
    EXPECT_TRUE(document.unsaved());

    document.undo();  // back at the saved state
    EXPECT_FALSE(document.unsaved());
    EXPECT_FALSE(document.sequence()[6].dirty());
    document.undo();  // before the save: frame 5's file holds the box, so a save must rewrite it
    EXPECT_TRUE(document.unsaved());
    EXPECT_TRUE(document.sequence()[5].dirty());
    EXPECT_TRUE(document.sequence()[5].empty());
    document.redo();
    EXPECT_FALSE(document.unsaved());
    EXPECT_FALSE(document.sequence()[5].dirty());
}

TEST(AnnotationDocumentTest, ANewEditAfterUndoDropsTheUndoneEdits) {
    AnnotationDocument document;
    load_ten_frames(document);
    add_box(document, 1);
    add_box(document, 2);
    document.mark_saved();
    document.undo();
    document.undo();
    // Both earlier edits are undone at this point, so this one replaces them and leaves a history
    // of one.
    add_box(document, 3);
    EXPECT_FALSE(document.can_redo());
    EXPECT_EQ(document.history_edits(), 1u);
    EXPECT_TRUE(document.sequence()[1].empty());
    // The saved state was in the dropped edits: no step reaches it again.
    document.undo();
    EXPECT_TRUE(document.unsaved());
}

TEST(AnnotationDocumentTest, AnEditThatChangesNothingIsNotRecorded) {
    AnnotationDocument document;
    load_ten_frames(document);
    {
        DocumentEdit edit(document, EditKind::MoveBox, 2);
        edit.frame(2).set_rect(5, {1, 1, 4, 4}, false);  // no such box
        // Asking for the counters without drawing an ID must not count as a change either.
        edit.auto_ids();
    }
    EXPECT_FALSE(document.can_undo());
    EXPECT_FALSE(document.unsaved());
}

TEST(AnnotationDocumentTest, AReloadStartsANewHistory) {
    AnnotationDocument document;
    load_ten_frames(document);
    add_box(document, 1);
    // Toggles the box that add_box has just put at index 0 of frame 1.
    document.selection().toggle(document.sequence(), 1, 0);
    {
        DocumentReload reload(document);
        reload.sequence()[8].append_box(-1, 0, -1, {1, 1, 3, 3}, "x");  // left dirty
    }
    // The reload discards the earlier edit's history, yet the document counts as unsaved because
    // frame 8 was left dirty.
    EXPECT_FALSE(document.can_undo());
    EXPECT_TRUE(document.unsaved());
    load_ten_frames(document);
    EXPECT_FALSE(document.unsaved());
}

TEST(AnnotationDocumentTest, StepsDropTheSelection) {
    AnnotationDocument document;
    load_ten_frames(document);
    add_box(document, 1);
    // The selected box is on frame 2 while the undone edit is on frame 1, so the selection must go
    // even when its own frame is untouched.
    document.selection().toggle(document.sequence(), 2, 0);
    document.undo();
    EXPECT_TRUE(document.selection().empty());
}

TEST(AnnotationDocumentTest, TheHistoryKeepsTheNewestEditsWithinItsLimit) {
    AnnotationDocument document;
    load_ten_frames(document);
    // Five edits more than the history can hold, so exactly five must fall out of it.
    const int edits = static_cast<int>(AnnotationDocument::kMaxEdits) + 5;
    for (int i = 0; i < edits; ++i)
        add_box(document, 7, i);
    EXPECT_EQ(document.history_edits(), AnnotationDocument::kMaxEdits);
    int undone = 0;
    while (document.undo())
        ++undone;
    EXPECT_EQ(undone, static_cast<int>(AnnotationDocument::kMaxEdits));
    // The five oldest boxes were added before the history's first edit.
    EXPECT_EQ(document.sequence()[7].count(), 5);
    // Even with every step undone, five boxes remain that were never saved.
    EXPECT_TRUE(document.unsaved());
}

}  // namespace
}  // namespace velmora
