/*
 * Checks hit testing and drag geometry at workspace level, where a frame number selects the boxes
 * and the workspace supplies the tolerance, ratio, scale and minimum size. The fixture puts two
 * boxes on frame 1 and leaves frame 0 empty. Option changes last until undone within a test, so
 * expectations depend on the settings made above them.
 */
#include <gtest/gtest.h>

#include "app/workspace.h"
#include "support/annotation_setup.h"
#include "support/scripted_platform.h"
#include "view/frame_geometry.h"
#include "view/printers.h"

namespace velmora {
namespace {

class FrameGeometryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::load_annotation(ws.document, [](GtSequence& sequence, AutoIdTable&) {
            sequence.resize(2);
            // 40 x 20 with a stored ratio of 2 and a later box far away.
            sequence[1].append_box(-1, 0, -1, {100, 100, 40, 20}, "car", 2.0);
            sequence[1].append_box(-1, 0, -1, {300, 300, 40, 40}, "car");
        });
    }

    testing::ScriptedPlatform platform;
    Workspace ws{platform};
};

TEST_F(FrameGeometryTest, HitTestUsesTheFrameAndTheWorkspaceTolerance) {
    EXPECT_EQ(hit_test(ws, 1, {97, 110}), (Hit{kGrabLeft, 0}));
    EXPECT_EQ(hit_test(ws, 1, {320, 320}), (Hit{kGrabInside, 1}));
    EXPECT_EQ(hit_test(ws, 0, {97, 110}), Hit{});
    EXPECT_EQ(hit_test(ws, 5, {97, 110}), Hit{});
    ws.interaction.hit_tolerance = 2;
    EXPECT_EQ(hit_test(ws, 1, {97, 110}), Hit{});
}

TEST_F(FrameGeometryTest, DragRectTakesTheStoredRatioAndThePanelChoices) {
    EXPECT_EQ(drag_rect(ws, 1, kGrabRight, 0, {140, 110}, {160, 110}), (BoxRect{100, 100, 61, 20}));
    ws.options.fixed_aspect_ratio = true;
    // Width 61 at ratio 2 gives height 31; the 11 extra rows are shared around the middle, so the
    // top moves from 100 to 95.
    EXPECT_EQ(drag_rect(ws, 1, kGrabRight, 0, {140, 110}, {160, 110}), (BoxRect{100, 95, 61, 31}));
    ws.options.fixed_scale = true;
    // With both options set the fixed scale wins: the box keeps 40 x 20 and shifts by the drag's
    // 20 pixels.
    EXPECT_EQ(drag_rect(ws, 1, kGrabRight, 0, {140, 110}, {160, 110}), (BoxRect{120, 100, 40, 20}));
    ws.options.fixed_scale = false;
    // Below a minimum of 30 the wide box becomes 60 x 30 around its middle column 120.
    ws.config.min_object_size = 30;
    EXPECT_EQ(drag_rect(ws, 1, kGrabBottom, 0, {120, 120}, {120, 100}), (BoxRect{90, 100, 60, 30}));
}

TEST_F(FrameGeometryTest, AMissingBoxDragsANewOne) {
    const BoxRect fresh{10, 20, 6, 11};
    // Both end pixels count: 15 - 10 + 1 = 6 and 30 - 20 + 1 = 11. Index -1, an index past the
    // last box and a frame past the end are treated alike.
    EXPECT_EQ(drag_rect(ws, 1, kGrabRight, -1, {10, 20}, {15, 30}), fresh);
    EXPECT_EQ(drag_rect(ws, 1, kGrabRight, 7, {10, 20}, {15, 30}), fresh);
    EXPECT_EQ(drag_rect(ws, 9, kGrabRight, 0, {10, 20}, {15, 30}), fresh);
}

}  // namespace
}  // namespace velmora
