#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/control_id.h"
#include "support/workspace_fixture.h"
#include "view/frame_navigation.h"
#include "view/go_to_frame.h"

namespace velmora {
namespace {

TEST(TypedFrameTest, WholeNumbersNameAFrameClampedToTheMedia) {
    struct Case {
        const char* text;
        int frame_count;
        std::optional<int> frame;
    };
    const Case cases[] = {
        {"250", 300, 250},
        {"0", 300, 0},
        {"299", 300, 299},
        {"300", 300, 299},
        {"007", 300, 7},
        {" 12\t", 300, 12},
        {"+5", 300, 5},
        {"-3", 300, 0},
        {"-0", 300, 0},
        {"2147483647", 300, 299},
        {"99999999999999999999999", 300, 299},
        {"0000000000000000000042", 300, 42},
        {"5", 1, 0},
        {"5", 0, std::nullopt},
        {"", 300, std::nullopt},
        {"   ", 300, std::nullopt},
        {"-", 300, std::nullopt},
        {"12a", 300, std::nullopt},
        {"1 2", 300, std::nullopt},
        {"3.5", 300, std::nullopt},
        {"0x10", 300, std::nullopt},
        {"--4", 300, std::nullopt},
        {"D", 300, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typed_frame(c.text, c.frame_count), c.frame)
            << '"' << c.text << "\" of " << c.frame_count;
    }
}

TEST(TypedFrameTest, ThePromptGivesTheRangeAsThePanelCountsFrames) {
    EXPECT_EQ(go_to_frame_prompt(795), "Go to frame (0 - 794):");
    EXPECT_EQ(go_to_frame_prompt(1), "Go to frame (0 - 0):");
}

// A six-frame clip opened with the view worker stopped: the test serves its requests.
class GoToFrameTest : public testing::WorkspaceFixture {
  protected:
    void SetUp() override {
        open_video_at(make_video("clip.avi", 6));
        ASSERT_TRUE(ws.media.open);
        ws.worker.stop_worker();
    }

    void expect_shown(int frame) {
        serve_all();
        EXPECT_EQ(ws.media.current_frame, frame);
        EXPECT_TRUE(testing::same_pixels(platform.window.last_shown(), frames[frame]));
        EXPECT_EQ(ws.panel.text(kFrameNumber), std::to_string(frame));
        EXPECT_EQ(ws.panel.get(kFrameSlider).slider_position, frame);
    }
};

TEST_F(GoToFrameTest, ATypedNumberIsShownAsTheSliderShowsFrames) {
    ws.panel.set_focus(kFrameNumber);
    ws.panel.set_text(kFrameNumber, "4");
    go_to_typed_frame(ws, "4");
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    EXPECT_TRUE(ws.worker.display_pending());
    // Until frame 4 is shown the field says which frame is.
    EXPECT_EQ(ws.panel.text(kFrameNumber), "0");
    expect_shown(4);

    go_to_typed_frame(ws, "70");
    expect_shown(5);
}

TEST_F(GoToFrameTest, TextThatNamesNoFrameOrTheCurrentOneOnlyRestoresTheField) {
    load_frame(ws, 2, false);
    for (const char* text : {"x", "", "2", " 2 "}) {
        SCOPED_TRACE(text);
        ws.panel.set_text(kFrameNumber, text);
        go_to_typed_frame(ws, text);
        EXPECT_EQ(ws.panel.text(kFrameNumber), "2");
        EXPECT_FALSE(ws.worker.display_pending());
        EXPECT_EQ(ws.media.current_frame, 2);
    }
}

TEST_F(GoToFrameTest, TheQuestionStartsAtTheCurrentFrameAndItsAnswerIsShown) {
    load_frame(ws, 1, false);
    std::vector<bool> modal_seen;
    platform.on_modal = [&] { modal_seen.push_back(ws.busy.modal_open); };
    platform.frame_number_answers = {3, 99, -4};
    for (int expected : {3, 5, 0}) {
        const int current = ws.media.current_frame;
        ask_and_go_to_frame(ws);
        ASSERT_FALSE(platform.frame_number_requests.empty());
        const FrameNumberRequest& request = platform.frame_number_requests.back();
        EXPECT_EQ(request.prompt, "Go to frame (0 - 5):");
        EXPECT_EQ(request.first, 0);
        EXPECT_EQ(request.last, 5);
        EXPECT_EQ(request.initial, current);
        EXPECT_EQ(ws.panel.focus(), kFrameSlider);
        expect_shown(expected);
    }
    EXPECT_EQ(modal_seen, std::vector<bool>(3, true));
    EXPECT_FALSE(ws.busy.modal_open);
}

TEST_F(GoToFrameTest, CancelLeavesEverythingAsItWas) {
    load_frame(ws, 3, false);
    ws.panel.set_slider_position(kFrameSlider, 3);
    ws.panel.set_focus(kGtLoad);
    const int shown = platform.window.shown_count();
    ask_and_go_to_frame(ws);  // no answer: Cancel
    EXPECT_EQ(platform.frame_number_requests.size(), 1u);
    EXPECT_FALSE(ws.worker.display_pending());
    serve_all();
    EXPECT_EQ(platform.window.shown_count(), shown);
    EXPECT_EQ(ws.media.current_frame, 3);
    EXPECT_EQ(ws.panel.get(kFrameSlider).slider_position, 3);
    EXPECT_EQ(ws.panel.focus(), kGtLoad);
}

using GoToFrameWithoutMediaTest = testing::WorkspaceFixture;

TEST_F(GoToFrameWithoutMediaTest, NothingIsAskedOrShown) {
    platform.frame_number_answers = {2};
    ask_and_go_to_frame(ws);
    EXPECT_TRUE(platform.frame_number_requests.empty());
    ws.panel.set_text(kFrameNumber, "3");
    go_to_typed_frame(ws, "3");
    jump_to_frame(ws, 4);
    EXPECT_EQ(ws.panel.text(kFrameNumber), "0");
    EXPECT_FALSE(ws.worker.display_pending());
    EXPECT_EQ(ws.panel.get(kFrameSlider).slider_position, 0);
}

}  // namespace
}  // namespace velmora
