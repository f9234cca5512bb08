#include <gtest/gtest.h>

#include "range/renumber_ids.h"
#include "support/annotation_setup.h"
#include "support/gt_command_fixture.h"

namespace velmora {
namespace {

using testing::GtCommandFixture;
using testing::PlacedBox;

class RangeTest : public GtCommandFixture {
  protected:
    // Opens a clip with one box on each of its frames, saved, and the range marked as the
    // buttons mark it.
    void open_boxed_clip_with_range(int begin, int end) {
        open_clip(10);
        // The frame number doubles as the box ID, so the IDs already run from 0 to 9 for the one
        // label.
        for (int frame = 0; frame < 10; ++frame)
            draw({frame, "car", frame, {1, 1, 5, 5}});
        ws.document.mark_saved();
        mark(kSetBegin, begin);
        mark(kSetEnd, end);
    }

    // Moves the current frame first, since the range buttons take their value from it. A negative
    // frame leaves that end of the range unset, which is how the EndNotSet case is made.
    void mark(int button, int frame) {
        if (frame < 0) return;
        ws.media.current_frame = frame;
        run(button);
        EXPECT_EQ(ws.panel.text(button == kSetBegin ? kRangeBegin : kRangeEnd),
                  std::to_string(frame));
    }

    std::vector<int> frames_with_boxes() const {
        std::vector<int> frames;
        for (int i = 0; i < ws.document.sequence().size(); ++i) {
            if (!ws.document.sequence()[i].empty()) frames.push_back(i);
        }
        return frames;
    }
};

// One range with the frames that still hold a box afterwards and the message expected; an empty
// message means that none may be shown.
struct ClearCase {
    const char* name;
    int begin, end;
    std::vector<int> kept;
    std::string message;
};

class GtClearTest : public RangeTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(GtClearTest, EmptiesTheMarkedFramesOnly) {
    const ClearCase& c = GetParam();
    open_boxed_clip_with_range(c.begin, c.end);
    run(kGtClear);
    EXPECT_EQ(frames_with_boxes(), c.kept);
    EXPECT_EQ(platform.messages,
              c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});
    // Fewer than 10 kept frames means the clear went through. Range 2 to 4 keeps 7 frames, so the
    // work is unsaved and both ends return to -1; the reversed range 5 to 3 keeps all 10, so the
    // ends stay 5 and 3 for the user to correct.
    const bool cleared = c.kept.size() < 10u;
    EXPECT_EQ(ws.document.unsaved(), cleared);
    EXPECT_EQ(ws.range_begin, cleared ? -1 : c.begin);
    EXPECT_EQ(ws.range_end, cleared ? -1 : c.end);
    if (cleared) {
        EXPECT_EQ(ws.panel.text(kRangeBegin), "-1");
        EXPECT_EQ(ws.panel.text(kRangeEnd), "-1");
        EXPECT_TRUE(ws.panel.enabled(kGtSave));
    }
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, GtClearTest,
    ::testing::Values(
        ClearCase{"Reversed", 5, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "Invalid crop range: 5 ~ 3"},
        ClearCase{"OneFrame", 7, 7, {0, 1, 2, 3, 4, 5, 6, 8, 9}, ""},
        ClearCase{"Several", 2, 4, {0, 1, 5, 6, 7, 8, 9}, ""}, ClearCase{"WholeClip", 0, 9, {}, ""},
        ClearCase{"EndNotSet", 4, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A valid range over empty frames is still used up and reset, but it must leave no undo step, no
// dirty frame and no unsaved work.
TEST_F(RangeTest, ClearingFramesWithoutBoxesChangesNothing) {
    open_clip(10);
    mark(kSetBegin, 2);
    mark(kSetEnd, 3);
    run(kGtClear);
    EXPECT_FALSE(ws.document.unsaved());
    EXPECT_FALSE(ws.document.can_undo());
    EXPECT_FALSE(ws.document.sequence().any_dirty());
    EXPECT_EQ(ws.range_begin, -1);
}

// The range 0 to 0 would be valid in a clip, so it is the single image that makes the command
// leave both the box and the range alone.
TEST_F(RangeTest, ClearOfASingleImageDoesNothing) {
    open_video_at(make_image("one.png", {30, 20}, 80));
    draw({0, "car", -1, {1, 1, 5, 5}});
    mark(kSetBegin, 0);
    mark(kSetEnd, 0);
    run(kGtClear);
    EXPECT_EQ(frames_with_boxes(), std::vector<int>{0});
    EXPECT_EQ(ws.range_begin, 0);
}

// A state in which neither GT Clear nor Renumber may touch the ground truth.
struct BusyCase {
    const char* name;
    void (*make_busy)(Workspace&);
};

class RangeRefusalTest : public RangeTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(RangeRefusalTest, NothingChangesWhileSomethingElseHoldsTheGroundTruth) {
    open_boxed_clip_with_range(2, 4);
    // IDs 0 to 9 would give Renumber nothing to do and hide a missing refusal, so frames 0 and 1
    // get IDs 9 and 10. Marking them clean keeps the reload from counting as unsaved work.
    testing::load_annotation(ws.document, [](GtSequence& sequence, AutoIdTable&) {
        for (int frame : {0, 1}) {
            sequence[frame].set_label_id_difficult(0, "car", 9 + frame, 0);
            sequence[frame].mark_clean();
        }
    });
    // The busy state comes last, so that the setup commands above run in an ordinary workspace.
    GetParam().make_busy(ws);
    run(kGtClear);
    run(kRenumberId);
    EXPECT_EQ(frames_with_boxes().size(), 10u);
    // An unchanged 9 shows that Renumber was refused, as the ten filled frames show for GT Clear.
    EXPECT_EQ(ws.document.sequence()[0].box(0).id, 9);
    EXPECT_FALSE(ws.document.unsaved());
    EXPECT_EQ(ws.range_begin, 2);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, RangeRefusalTest,
    ::testing::Values(BusyCase{"Interpolating",
                               [](Workspace& ws) { ws.interpolation.interpolation_mode = true; }},
                      BusyCase{"Tracking", [](Workspace& ws) { ws.busy.tracking_busy = true; }},
                      BusyCase{"GroundTruthCommand", [](Workspace& ws) { ws.busy.busy_gt = true; }},
                      BusyCase{"Exporting", [](Workspace& ws) { ws.busy.busy_export = true; }},
                      BusyCase{"LabelDialog",
                               [](Workspace& ws) { ws.busy.label_dialog_open = true; }},
                      BusyCase{"MessageBox", [](Workspace& ws) { ws.busy.modal_open = true; }},
                      BusyCase{"Displaying", [](Workspace& ws) { ws.busy.displaying = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Boxes to place, the IDs expected when reading frame by frame and in box order within a frame,
// and the frames that must end up dirty.
struct RenumberCase {
    const char* name;
    std::vector<PlacedBox> before;
    std::vector<int> ids_after;
    std::vector<int> dirty_frames;
};

class RenumberTest : public ::testing::TestWithParam<RenumberCase> {};

TEST_P(RenumberTest, IdsOfEachLabelRunFromZeroInTheirOrder) {
    const RenumberCase& c = GetParam();
    AnnotationDocument document;
    // Every frame is marked clean after the boxes are added, so a dirty frame later can only come
    // from renumbering.
    testing::load_annotation(document, [&](GtSequence& sequence, AutoIdTable&) {
        sequence.resize(25);
        for (const PlacedBox& b : c.before)
            sequence[b.frame].append_box(b.id, 0, -1, b.rect, b.label);
        for (FrameGt& frame : sequence.frames)
            frame.mark_clean();
    });
    {
        // The edit lives in its own scope, so it has ended before the document is read. The return
        // value must say whether any ID changed.
        DocumentEdit edit(document, EditKind::RenumberIds, 0);
        EXPECT_EQ(renumber_sequence_ids(edit), !c.dirty_frames.empty());
    }
    const GtSequence& sequence = document.sequence();

    std::vector<int> ids;
    for (const FrameGt& frame : sequence.frames)
        for (const GtBox& box : frame.boxes())
            ids.push_back(box.id);
    EXPECT_EQ(ids, c.ids_after);
    std::vector<int> dirty;
    for (int i = 0; i < sequence.size(); ++i) {
        if (sequence[i].dirty()) dirty.push_back(i);
    }
    EXPECT_EQ(dirty, c.dirty_frames);
}

// In LabelsCountApart the car IDs 5, 12 and 9 rank as 5, 9, 12 and become 0, 2 and 1 in frame
// order, while the person's 9 becomes 0 in a count of its own. An ID of -1 means none and is left
// as it is. Numbers that already fit dirty no frame.
INSTANTIATE_TEST_SUITE_P(Labels, RenumberTest,
                         ::testing::Values(RenumberCase{"LabelsCountApart",
                                                        {{0, "car", 5, {1, 1, 5, 5}},
                                                         {1, "person", 9, {1, 1, 5, 5}},
                                                         {2, "car", 12, {1, 1, 5, 5}},
                                                         {3, "car", 9, {1, 1, 5, 5}}},
                                                        {0, 0, 2, 1},
                                                        {0, 1, 2, 3}},
                                           RenumberCase{"BoxesWithoutIdStay",
                                                        {{0, "person", -1, {1, 1, 5, 5}},
                                                         {4, "person", -1, {1, 1, 5, 5}}},
                                                        {-1, -1},
                                                        {}},
                                           RenumberCase{"AlreadyRunningFromZero",
                                                        {{0, "car", 0, {1, 1, 5, 5}},
                                                         {1, "car", 1, {1, 1, 5, 5}}},
                                                        {0, 1},
                                                        {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two cars overlap in time: ID 3 on frames 0 to 9 and ID 7 on frames 5 to 20. Every box of one old
// ID must get the same new one, 0 and 1 here, so all 21 frames change.
TEST_F(RangeTest, RenumberingMarksChangedFramesAndMovesTheNextAutoId) {
    open_clip(21);
    for (int frame = 0; frame <= 9; ++frame)
        draw({frame, "car", 3, {1, 1, 5, 5}});
    for (int frame = 5; frame <= 20; ++frame)
        draw({frame, "car", 7, {8, 8, 5, 5}});
    ws.document.mark_saved();
    // Frame 6 holds both cars, and index 1 is the one drawn second, with ID 7.
    ws.document.selection().toggle(ws.document.sequence(), 6, 1);
    ASSERT_EQ(ws.document.selection().size(), 1);

    run(kRenumberId);

    for (int frame = 0; frame <= 20; ++frame) {
        // The x position tells the cars apart once their old IDs are gone: 1 for the former 3, 8
        // for the former 7.
        for (const GtBox& box : ws.document.sequence()[frame].boxes())
            EXPECT_EQ(box.id, box.x == 1 ? 0 : 1) << frame;
        EXPECT_TRUE(ws.document.sequence()[frame].dirty()) << frame;
    }
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_TRUE(ws.panel.enabled(kGtSave));
    // The selection is dropped although the selected box still exists.
    EXPECT_TRUE(ws.document.selection().empty());
    // IDs 0 and 1 are now taken, so the next automatic one for this label is 2, not a number above
    // the old 7.
    EXPECT_EQ(ws.document.next_auto_id("car"), 2);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
}

}  // namespace
}  // namespace velmora
