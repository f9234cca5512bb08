#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/control_id.h"
#include "support/annotation_setup.h"
#include "support/gt_command_fixture.h"
#include "tracking/tracker_factory.h"
#include "view/frame_edit_target.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A box whose tracker failed is carried unchanged and marked lost, in memory only.
class LostBoxTest : public testing::GtCommandFixture {
  protected:
    // Tracks the drawn boxes of frame 0 to frame 1 with Tracker2, which cannot start on a box
    // under 10 pixels wide: that one is carried as lost.
    void track_two_boxes() {
        open_clip();
        ws.worker.stop_worker();
        ws.options.tracker_type = kAccurateTracker;
        draw({0, "car", 3, {2, 3, 30, 20}});
        draw({0, "person", 5, {40, 5, 8, 30}});
        run(kNextAndPredict);
        serve_all();
        ASSERT_EQ(ws.media.current_frame, 1);
        ASSERT_EQ(ws.document.sequence()[1].count(), 2);
    }
    const GtBox& carried(int index) { return ws.document.sequence()[1].box(index); }

    std::map<std::string, std::string> saved(const std::string& folder) {
        save_as(place_for(folder, GtFileType::TxtSeparate), GtFileType::TxtSeparate);
        std::map<std::string, std::string> files;
        for (const std::string& name : testing::file_names(dir.file(folder)))
            files[name] = testing::read_file(dir.file(folder + "/" + name));
        return files;
    }
};

TEST_F(LostBoxTest, AFailedTrackMarksTheCarriedBoxUntilTheUserMovesOrRelabelsIt) {
    track_two_boxes();
    EXPECT_FALSE(carried(0).tracker_lost);
    EXPECT_TRUE(carried(1).tracker_lost);
    EXPECT_EQ(ws.panel.text(kStatusLine), "Tracked 2 boxes to frame 1, 1 lost");
    EXPECT_EQ(carried(1).x, 40);  // carried unchanged
    EXPECT_EQ(carried(1).w, 8);

    // Failing again on the next pass keeps the mark.
    run(kNextAndPredict);
    serve_all();
    ASSERT_EQ(ws.document.sequence()[2].count(), 2);
    EXPECT_TRUE(ws.document.sequence()[2].box(1).tracker_lost);

    testing::edit_frame(ws.document, 2, [](FrameGt& frame) {
        frame.set_rect(1, {41, 5, 8, 30}, false);  // moved
    });
    EXPECT_FALSE(ws.document.sequence()[2].box(1).tracker_lost);

    // Relabelled in the label / ID editor (Shift + double-click on it).
    ws.media.current_frame = 1;
    platform.label_id_answers.push_back(LabelIdValues{"walker", 5, false});
    FrameEditTarget().double_click(ws, {44, 20}, true);
    EXPECT_EQ(carried(1).label, "walker");
    EXPECT_FALSE(carried(1).tracker_lost);
}

TEST_F(LostBoxTest, TheMarkIsNotSaved) {
    track_two_boxes();
    choose(add_id_format(GtFileType::TxtSeparate), GtFileType::TxtSeparate);
    ASSERT_TRUE(carried(1).tracker_lost);
    const auto with_mark = saved("marked");
    ASSERT_TRUE(platform.messages.empty()) << platform.last_message();

    testing::edit_frame(ws.document, 1, [](FrameGt& frame) {
        frame.clear_tracker_lost(1);
        frame.mark_dirty();
    });
    const auto without_mark = saved("clear");
    EXPECT_FALSE(with_mark.empty());
    EXPECT_EQ(with_mark, without_mark);
}

}  // namespace
}  // namespace velmora
