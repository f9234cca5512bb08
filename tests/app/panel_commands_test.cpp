#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/help_and_about.h"
#include "app/panel_commands.h"
#include "app/panel_startup.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "support/annotation_setup.h"
#include "support/working_directory.h"
#include "support/workspace_fixture.h"
#include "view/image_window_setup.h"

namespace velmora {
namespace {

// Reports success without touching the box. The tests only need a non-null tracker in a slot to
// see whether it gets deleted.
class IdleTracker : public zent::Tracker {
  protected:
    bool init(const cv::Mat&, const cv::Rect_<float>&) override { return true; }
    bool update(const cv::Mat&, cv::Rect_<float>&) override { return true; }
};

class PanelCommandsTest : public testing::WorkspaceFixture {
  protected:
    void open_clip() {
        open_video_at(make_video("clip.avi", 6));
        ASSERT_TRUE(ws.media.open);
    }

    // Records whether `modal_open` was set each time a modal box or picker was up.
    void watch_modal_flag() {
        platform.on_modal = [this] { modal_seen.push_back(ws.busy.modal_open); };
    }

    AfterCommand run(int command) { return run_panel_command(ws, command); }

    std::vector<bool> modal_seen;
};

// `closes` and `asks` are separate expectations: an exit can ask and still be refused, close
// without asking, or do neither when Escape only restores the window.
struct ExitCase {
    const char* name;
    int command;
    bool media_open;
    bool maximized;
    bool unsaved;
    bool answer_ok;
    bool closes;
    bool asks;
};

class ExitSequenceTest : public PanelCommandsTest,
                         public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitSequenceTest, ClosesOnlyWhenNothingHoldsItBack) {
    const ExitCase& c = GetParam();
    if (c.media_open) open_clip();
    if (c.maximized) platform.window.user_maximizes();
    testing::set_unsaved(ws.document, c.unsaved);
    ws.trackers[3] = std::make_unique<IdleTracker>();
    platform.ok_cancel_answers.push_back(c.answer_ok);
    watch_modal_flag();
    ws.panel.set_focus(kGtLoad);

    EXPECT_EQ(run(c.command), c.closes ? AfterCommand::ClosePanel : AfterCommand::KeepPanel);

    if (c.asks) {
        EXPECT_EQ(platform.questions,
                  std::vector<std::string>{"Exit program? There is unsaved changes."});
        EXPECT_EQ(modal_seen, std::vector<bool>{true});
    } else {
        EXPECT_TRUE(platform.questions.empty());
    }
    EXPECT_FALSE(ws.busy.modal_open);
    if (c.closes) {
        EXPECT_FALSE(ws.worker.running());
        for (const auto& tracker : ws.trackers)
            EXPECT_EQ(tracker, nullptr);
        EXPECT_FALSE(platform.window.exists());
    } else {
        EXPECT_EQ(ws.worker.running(), c.media_open);
        EXPECT_NE(ws.trackers[3], nullptr);
        EXPECT_EQ(platform.window.exists(), c.media_open);
        EXPECT_FALSE(platform.window.is_maximized());
        EXPECT_EQ(ws.panel.focus(), kFrameSlider);
        EXPECT_EQ(ws.document.unsaved(), c.unsaved);
    }
}

// The two maximized cases differ in the command. Escape only restores the window and asks nothing,
// even with unsaved work and an agreeing answer waiting, while the exit button closes the panel at
// once when nothing is unsaved.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitSequenceTest,
    ::testing::Values(ExitCase{"UnsavedCancelled", kExit, true, false, true, false, false, true},
                      ExitCase{"UnsavedConfirmed", kExit, true, false, true, true, true, true},
                      ExitCase{"NothingUnsaved", kExit, true, false, false, false, true, false},
                      ExitCase{"WithoutMedia", kCancelCommand, false, false, false, false, true,
                               false},
                      ExitCase{"EscapeOnAMaximizedWindowRestoresIt", kCancelCommand, true, true,
                               true, true, false, false},
                      ExitCase{"ExitButtonOnAMaximizedWindowExits", kExit, true, true, false, false,
                               true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelCommandsTest, ASecondEscapeAfterRestoringFollowsTheExitSequence) {
    open_clip();
    platform.window.user_maximizes();
    testing::set_unsaved(ws.document, true);
    // Two answers serve three key presses: the first press only restores the window, the second is
    // refused by false and the third accepted by true. If the first press asked as well, it would
    // use up an answer and the sequence would shift.
    platform.ok_cancel_answers = {false, true};
    EXPECT_EQ(run(kCancelCommand), AfterCommand::KeepPanel);
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(run(kCancelCommand), AfterCommand::KeepPanel);
    EXPECT_EQ(run(kCancelCommand), AfterCommand::ClosePanel);
    EXPECT_EQ(platform.questions.size(), 2u);
}

TEST_F(PanelCommandsTest, FixedScaleDisablesFixedAspectRatioWhichKeepsItsCheck) {
    // Commands read the state of their control, so the check is set before the command runs, as a
    // click would do.
    ws.panel.set_checked(kFixedAspectRatio, true);
    EXPECT_EQ(run(kFixedAspectRatio), AfterCommand::KeepPanel);
    ws.panel.set_checked(kFixedScale, true);
    run(kFixedScale);
    EXPECT_TRUE(ws.options.fixed_scale);
    EXPECT_FALSE(ws.panel.enabled(kFixedAspectRatio));
    // Taking the fixed scale back enables the other box again. Its check and the stored option
    // must have survived being disabled, so the user does not have to set them anew.
    ws.panel.set_checked(kFixedScale, false);
    run(kFixedScale);
    EXPECT_FALSE(ws.options.fixed_scale);
    EXPECT_TRUE(ws.panel.enabled(kFixedAspectRatio));
    EXPECT_TRUE(ws.panel.checked(kFixedAspectRatio));
    EXPECT_TRUE(ws.options.fixed_aspect_ratio);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
}

TEST_F(PanelCommandsTest, ChoosingAnotherTrackerDeletesEveryTracker) {
    initialize_panel(ws);
    for (int slot : {0, 41, 99})
        ws.trackers[slot] = std::make_unique<IdleTracker>();
    ws.trackers.last_tracked_frame = 12;
    ws.panel.set_selection(kTrackerCombo, 1);
    run(kTrackerCombo);
    EXPECT_EQ(ws.options.tracker_type, 1);
    for (const auto& tracker : ws.trackers)
        EXPECT_EQ(tracker, nullptr);
    EXPECT_EQ(ws.trackers.last_tracked_frame, -1);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
}

TEST_F(PanelCommandsTest, OptionControlsReachTheWorkspace) {
    initialize_panel(ws);
    // The mode is the distance of the control ID from kLabelModeBox, so the IDs of these radio
    // buttons have to stay consecutive and in the order of the modes.
    for (int id = kLabelModeBox; id <= kLabelModePopup; ++id) {
        // Moves the focus away in each pass; otherwise the slider would still hold it from the
        // pass before.
        ws.panel.set_focus(kGtLoad);
        run(id);
        EXPECT_EQ(ws.options.label_mode, id - kLabelModeBox);
        EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    }
    ws.panel.set_checked(kSingleObject, true);
    run(kSingleObject);
    EXPECT_TRUE(ws.options.single_object);
    ws.panel.set_text(kLabelCombo, "pedestrian");
    run(kLabelCombo);
    EXPECT_EQ(ws.options.label_text, "pedestrian");
    ws.panel.set_checked(kLabeledFramesOnly, true);
    run(kLabeledFramesOnly);
    EXPECT_TRUE(ws.options.labeled_frames_only);
    ws.panel.set_selection(kBoxDrawingCombo, 2);
    run(kBoxDrawingCombo);
    EXPECT_EQ(ws.options.box_drawing_mode, kMosaicBoxes);
}

TEST_F(PanelCommandsTest, NextAndPredictPostsATrackingRequest) {
    int passes = 0;
    // Replaces the real tracking with a counter, so the test sees only how often a pass is run.
    ws.worker.set_tracking_pass([&] { ++passes; });
    run(kNextAndPredict);
    run(kNextAndPredict);
    // Both requests are waiting before any is served, and they merge into a single pass.
    serve_all();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
}

TEST_F(PanelCommandsTest, RangeButtonsStoreTheCurrentFrameOnlyWithMedia) {
    run(kSetBegin);
    EXPECT_EQ(ws.range_begin, -1);
    EXPECT_EQ(ws.panel.text(kRangeBegin), "-1");
    open_clip();
    // Sets the index directly, without loading a frame, because the range buttons only read it.
    ws.media.current_frame = 3;
    run(kSetBegin);
    ws.media.current_frame = 5;
    run(kSetEnd);
    EXPECT_EQ(ws.range_begin, 3);
    EXPECT_EQ(ws.range_end, 5);
    EXPECT_EQ(ws.panel.text(kRangeBegin), "3");
    EXPECT_EQ(ws.panel.text(kRangeEnd), "5");
}

TEST_F(PanelCommandsTest, HelpAndAboutShowTheirBoxes) {
    watch_modal_flag();
    run(kHelpCommand);
    run(kAboutCommand);
    ASSERT_EQ(platform.texts.size(), 2u);
    EXPECT_EQ(platform.texts[0].first, "Velmora Help");
    EXPECT_EQ(platform.texts[0].second, help_text());
    std::vector<std::string> lines;
    std::stringstream help(help_text());
    for (std::string line; std::getline(help, line);)
        lines.push_back(line);
    const std::vector<std::string> expected = {
        "velmora.yml: program configuration (data formats, hotkeys, ...)",
        "",
        "Arrow/PgUp/PgDn/Home/End: navigate image frames",
        "Ctrl+'g': go to frame; or type the frame number in the Frame field, then Enter",
        "",
        "Mouse: Left(create box), Right(cancel the most recently created box)",
        "Shift+Mouse: Left(modify box), Right(delete selected box/trajectory or all boxes)",
        "Shift+DoubleClick: modify box properties (label, ID, difficulty)",
        "",
        "DoubleClick: select/deselect box trajectory",
        "*box trajectory: boxes connected across frames with the same ID and label",
        "",
        "Ctrl+'+'/'-': zoom in/out",
        "Ctrl+Arrow: scroll zoomed window",
        "Ctrl+MouseWheel: zoom in/out",
        "Ctrl+MouseDrag: scroll zoomed window",
        "",
        "Enter: apply tracking (selected trajectories or newly created boxes only)",
        "Ctrl+'s': save gt",
        "Ctrl+'z': undo the last edit; Ctrl+'y' or Ctrl+Shift+'z': redo",
        "*GT Load, opening media and Media Crop start a new history: they cannot be undone",
        "*Edits not yet saved survive a crash: open the same media again to restore them",
        "",
    };
    ASSERT_EQ(lines.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), expected);
    EXPECT_FALSE(lines.back().empty());  // where to read more
    EXPECT_EQ(platform.texts[1].first, "About Velmora");
    EXPECT_EQ(platform.texts[1].second.substr(0, 17), "Velmora Ver. 2.3\n");
    EXPECT_EQ(std::count(platform.texts[1].second.begin(), platform.texts[1].second.end(), '\n'),
              2);
    EXPECT_EQ(modal_seen, (std::vector<bool>{true, true}));
}

TEST_F(PanelCommandsTest, TheHelpButtonShowsTheHelpOfF1) {
    open_clip();
    watch_modal_flag();
    ws.panel.set_focus(kHelpButton);
    run(kHelpButton);
    ASSERT_EQ(platform.texts.size(), 1u);
    EXPECT_EQ(platform.texts[0], std::make_pair(std::string("Velmora Help"), help_text()));
    EXPECT_EQ(modal_seen, std::vector<bool>{true});
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
}

TEST_F(PanelCommandsTest, TheFrameFieldAndCtrlGShowTheFrameTheyName) {
    open_clip();
    ws.worker.stop_worker();
    ws.panel.set_text(kFrameNumber, "4");
    run(kFrameNumber);
    serve_all();
    EXPECT_EQ(ws.media.current_frame, 4);
    EXPECT_EQ(ws.panel.text(kFrameNumber), "4");

    platform.frame_number_answers.push_back(2);
    run(kGoToFrameCommand);
    serve_all();
    EXPECT_EQ(ws.media.current_frame, 2);
    EXPECT_EQ(ws.panel.get(kFrameSlider).slider_position, 2);
    ASSERT_EQ(platform.frame_number_requests.size(), 1u);
    EXPECT_EQ(platform.frame_number_requests[0].prompt, "Go to frame (0 - 5):");
}

TEST_F(PanelCommandsTest, MessageBoxFormatsUpTo1023CharactersWithTheModalFlagSet) {
    watch_modal_flag();
    message_box(ws, "Failed: can't open %s (%d)", "clip.avi", 7);
    message_box(ws, "%s", std::string(3000, 'x').c_str());
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0], "Failed: can't open clip.avi (7)");
    EXPECT_EQ(platform.messages[1], std::string(1023, 'x'));
    EXPECT_EQ(modal_seen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(ws.busy.modal_open);
}

TEST_F(PanelCommandsTest, PickersRunWithTheModalFlagSet) {
    watch_modal_flag();
    run(kOpenVideo);
    run(kOpenImageFolder);
    EXPECT_EQ(modal_seen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(ws.busy.modal_open);
}

TEST_F(PanelCommandsTest, InitializingThePanelPreparesItForTheFirstOpen) {
    dir.write("velmora.yml", "%YAML:1.0\npg_step_size: 12\n");
    // A leftover value that the setup must replace with -1.
    ws.panel.set_text(kRangeEnd, "8");
    {
        // Changes the working directory for this block only. The setup has to run inside it,
        // because it takes the start directory from there and finds velmora.yml in it.
        const testing::WorkingDirectory in(dir.path());
        initialize_panel(ws);
    }
    // Compared in canonical form, because the path of a temporary folder may contain symbolic
    // links that the current directory shows resolved.
    EXPECT_EQ(ws.start_directory, std::filesystem::canonical(dir.path()).string() + "/");
    EXPECT_EQ(ws.config.pg_step_size, 12);
    EXPECT_EQ(ws.panel.text(kRangeEnd), "-1");
    EXPECT_EQ(platform.panel_position, cv::Point(150, 100));
    EXPECT_EQ(ws.panel.items(kTrackerCombo),
              (std::vector<ComboItem>{{"Tracker1 (robust)", 0}, {"Tracker2 (accurate)", 1}}));
    EXPECT_EQ(ws.panel.selection(kTrackerCombo), 0);
    EXPECT_EQ(ws.panel.items(kBoxDrawingCombo),
              (std::vector<ComboItem>{
                  {"box drawing", 0}, {"no box drawing", 1}, {"mosaic the box area", 2}}));
    EXPECT_EQ(ws.panel.selection(kBoxDrawingCombo), 0);
    EXPECT_EQ(ws.panel.get(kBoxDrawingCombo).drop_down_extra_width, 40);
    for (int id = kLabelModeBox; id <= kLabelModePopup; ++id) {
        EXPECT_EQ(ws.panel.checked(id), id == kLabelModeAutoId) << id;
    }
    EXPECT_TRUE(ws.panel.enabled(kFixedAspectRatio));
    // Passing nullptr only asks for the current locale. Numbers need the "C" form, since a locale
    // with a decimal comma would turn 0.5 into "0,5" wherever they are written as text.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char number[16];
    std::snprintf(number, sizeof number, "%.1f", 0.5);
    EXPECT_STREQ(number, "0.5");
    EXPECT_FALSE(ws.media.open);
    EXPECT_FALSE(ws.worker.running());
}

TEST_F(PanelCommandsTest, TheImageWindowFollowsThePanelUnlessMaximized) {
    follow_panel(ws);
    // Without a window there is nothing to move, and the position keeps its initial (-1, -1).
    EXPECT_EQ(platform.window.position(), cv::Point(-1, -1));
    platform.window.create("clip.avi", 64, 48);
    platform.window.user_maximizes();
    // Moving a maximized window would pull it out of place, so the call must leave it alone until
    // it has been restored.
    follow_panel(ws);
    EXPECT_EQ(platform.window.position(), cv::Point(-1, -1));
    platform.window.restore();
    follow_panel(ws);
    EXPECT_EQ(platform.window.position(), cv::Point(400, 100));
}

}  // namespace
}  // namespace velmora
