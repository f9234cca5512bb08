#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/panel_commands.h"
#include "platform/control_id.h"
#include "platform/key_codes.h"
#include "support/annotation_setup.h"
#include "tracking/tracking_driver.h"
#include "view/editing_fixture.h"
#include "view/frame_navigation.h"

namespace velmora {
namespace {

using testing::EditingFixture;

// What a user sees of a box: where it is and what it is called.
using BoxFacts = std::tuple<int, int, int, int, std::string, int, int>;
using Annotation = std::vector<std::vector<BoxFacts>>;

// The centre of the "car" box, which covers 100 to 140 in x and 100 to 130 in y, well away from
// its edges.
const cv::Point kOnCar{120, 115};

// The table's edits are free lambdas outside the class, so the inherited members they call have to
// be made public here.
class UndoTest : public EditingFixture {
  public:
    // The user's actions, for the table of edits below.
    using EditingFixture::double_click;
    using EditingFixture::drag;
    using EditingFixture::go_to_frame;
    using EditingFixture::holding;
    using EditingFixture::right_click;
    using WorkspaceFixture::platform;
    using WorkspaceFixture::ws;
    void run(int command) { run_panel_command(ws, command); }

  protected:
    // Loaded and clean: "car" 1 on every frame, "bus" 2 on frame 0.
    void load_cars() {
        testing::load_annotation(ws.document, [](GtSequence& sequence, AutoIdTable& auto_ids) {
            for (FrameGt& frame : sequence.frames)
                frame.append_box(1, 0, -1, {100, 100, 40, 30}, "car");
            sequence[0].append_box(2, 0, -1, {200, 60, 40, 40}, "bus");
            // Cleaned after the boxes are in, so the document starts as saved and a later unsaved
            // state comes from the edit alone.
            for (FrameGt& frame : sequence.frames)
                frame.mark_clean();
            // Rebuilt last, when the ids 1 and 2 are already in the sequence.
            auto_ids.rebuild(sequence);
        });
    }

    // A snapshot by value, frame by frame, which later edits cannot change. Box order within a
    // frame counts in the comparison, while anything a box holds beyond these seven facts does
    // not.
    Annotation annotation() const {
        Annotation all;
        for (const FrameGt& frame : ws.document.sequence().frames) {
            std::vector<BoxFacts> boxes;
            for (const GtBox& b : frame.boxes())
                boxes.emplace_back(b.x, b.y, b.w, b.h, b.label, b.id, b.difficult);
            all.push_back(boxes);
        }
        return all;
    }
};

struct UndoCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void(UndoTest&)> edit;
    int edit_frame;  // the frame undo and redo show
    // Saved work the edit starts from, besides the loaded cars; may be empty.
    std::function<void(UndoTest&)> prepare = nullptr;
};

class UndoEveryEditTest : public UndoTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoEveryEditTest, UndoRestoresTheFramesAndRedoMakesTheEditAgain) {
    const UndoCase& c = GetParam();
    load_cars();
    // Preparation makes edits of its own. Marking them saved puts the clean point just before the
    // edit under test, so that a single undo has to return to an unmodified document.
    if (c.prepare) {
        c.prepare(*this);
        ws.document.mark_saved();
        refresh_title(ws);
    }
    const Annotation before = annotation();

    c.edit(*this);
    const Annotation after = annotation();
    // Guards against an edit that missed its target: with no change, the comparisons below would
    // prove nothing.
    ASSERT_NE(after, before);
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_TRUE(ws.panel.enabled(kUndo));
    EXPECT_FALSE(ws.panel.enabled(kRedo));
    // Leaves the place of the edit, so that undo has to bring back the edit's own frame where that
    // is not frame 2.
    go_to_frame(2);

    // Text planted on purpose: finding the field empty afterwards shows that undo cleared it.
    ws.panel.set_text(kBoxRectangle, "100,100,40,30");
    run(kUndo);
    EXPECT_EQ(annotation(), before);
    EXPECT_EQ(ws.media.current_frame, c.edit_frame);
    EXPECT_EQ(ws.panel.text(kBoxRectangle), "");
    // Undoing the only edit since the last save makes the document clean again, so the star leaves
    // the title and saving is disabled.
    EXPECT_FALSE(ws.document.unsaved());
    EXPECT_EQ(platform.window.title().find('*'), std::string::npos) << platform.window.title();
    EXPECT_FALSE(ws.panel.enabled(kGtSave));
    EXPECT_TRUE(ws.panel.enabled(kRedo));

    run(kRedo);
    EXPECT_EQ(annotation(), after);
    EXPECT_EQ(ws.media.current_frame, c.edit_frame);
    EXPECT_TRUE(ws.document.unsaved());
    EXPECT_TRUE(ws.panel.enabled(kUndo));
    EXPECT_FALSE(ws.panel.enabled(kRedo));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, UndoEveryEditTest,
    ::testing::Values(
        UndoCase{"AddBox",
                 [](UndoTest& f) {
                     f.drag({20, 20}, {60, 60});
                 },
                 0},
        UndoCase{"MoveBox",
                 [](UndoTest& f) { f.holding(keys::kShift, [&] {
                                       f.drag(kOnCar, {140, 130});
                                   }); },
                 0},
        UndoCase{"CancelNewestBox",
                 [](UndoTest& f) {
                     f.right_click({300, 200});
                 },
                 0,
                 [](UndoTest& f) {
                     f.drag({20, 20}, {60, 60});
                 }},
        UndoCase{"DeleteBox",
                 [](UndoTest& f) { f.holding(keys::kShift, [&] { f.right_click(kOnCar); }); }, 0},
        UndoCase{"DeleteTrajectory",
                 [](UndoTest& f) {
                     f.double_click(kOnCar);
                     ASSERT_EQ(f.ws.document.selection().size(), 1);
                     f.holding(keys::kShift, [&] { f.right_click(kOnCar); });
                 },
                 0},
        UndoCase{"Relabel",
                 [](UndoTest& f) {
                     f.platform.label_id_answers.push_back(LabelIdValues{"van", 7, true});
                     f.holding(keys::kShift, [&] { f.double_click(kOnCar); });
                 },
                 0},
        UndoCase{"TrackingPassOfASelectedTrajectory",
                 [](UndoTest& f) {
                     f.double_click(kOnCar);
                     next_and_predict(f.ws, f.ws.trackers, TrackingExecution::kSequential);
                 },
                 0},
        UndoCase{"Interpolation",
                 [](UndoTest& f) {
                     f.run(kBeginInterpolate);
                     f.drag({20, 20}, {60, 60});
                     f.go_to_frame(3);
                     f.drag({40, 40}, {80, 80});
                     f.run(kEndInterpolate);
                 },
                 3},
        UndoCase{"GtClearOfARange",
                 [](UndoTest& f) {
                     f.go_to_frame(1);
                     f.run(kSetBegin);
                     f.go_to_frame(2);
                     f.run(kSetEnd);
                     f.run(kGtClear);
                 },
                 2},
        UndoCase{"RenumberIds", [](UndoTest& f) { f.run(kRenumberId); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, UndoTakesBackATrackingPassOfTwentyBoxesWhole) {
    for (int i = 0; i < 20; ++i) {
        const cv::Point corner{10 + (i % 5) * 60, 10 + (i / 5) * 55};
        drag(corner, corner + cv::Point(30, 30));
    }
    ASSERT_EQ(ws.document.sequence()[0].count(), 20);
    const Annotation drawn = annotation();
    next_and_predict(ws, ws.trackers, TrackingExecution::kSequential);
    ASSERT_EQ(ws.document.sequence()[1].count(), 20);
    const Annotation tracked = annotation();

    run(kUndo);
    EXPECT_EQ(annotation(), drawn);
    EXPECT_EQ(ws.media.current_frame, 0);
    run(kRedo);
    EXPECT_EQ(annotation(), tracked);
    // Twenty drawn boxes are twenty steps back to the empty clip.
    for (int i = 0; i <= 20; ++i)
        run(kUndo);
    EXPECT_TRUE(ws.document.sequence().frames[0].empty());
    EXPECT_FALSE(ws.document.unsaved());
}

TEST_F(UndoTest, ANewEditAfterUndoDropsTheRedoBranch) {
    drag({20, 20}, {60, 60});
    drag({100, 100}, {140, 140});
    run(kUndo);
    ASSERT_TRUE(ws.panel.enabled(kRedo));
    drag({200, 20}, {240, 60});
    EXPECT_FALSE(ws.panel.enabled(kRedo));
    // With the branch gone, redo has no effect: the first and the third box remain and the second
    // does not return.
    run(kRedo);
    EXPECT_EQ(ws.document.sequence()[0].count(), 2);
}

TEST_F(UndoTest, NothingIsUndoneWhileSomethingElseHoldsTheAnnotation) {
    drag({20, 20}, {60, 60});
    for (std::atomic<bool>* busy : {&ws.busy.tracking_busy, &ws.busy.busy_gt, &ws.busy.busy_export,
                                    &ws.busy.modal_open, &ws.busy.label_dialog_open}) {
        *busy = true;
        run(kUndo);
        *busy = false;
        EXPECT_EQ(ws.document.sequence()[0].count(), 1);
    }
    run(kBeginInterpolate);
    run(kUndo);
    EXPECT_EQ(ws.document.sequence()[0].count(), 1);
}

}  // namespace
}  // namespace velmora
