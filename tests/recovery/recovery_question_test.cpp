#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "app/panel_commands.h"
#include "journal/edit_journal.h"
#include "journal/journal_location.h"
#include "journal/media_identity.h"
#include "journal/parsed_journal.h"
#include "platform/control_id.h"
#include "recovery_fixture.h"
#include "support/annotation_setup.h"
#include "support/utc_time.h"
#include "support/video_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using std::chrono::minutes;
using testing::PlacedBox;
using testing::ProgramRun;
using Boxes = std::vector<PlacedBox>;
using Texts = std::vector<std::string>;

class RecoveryQuestionTest : public testing::RecoveryFixture {
  protected:
    // A run that opened the clip, made `edits` edits a minute apart from 14:06 on (frame 0
    // first) and died. Returns what the ground truth held then.
    Boxes run_that_dies(int edits) {
        auto run = start_run();
        open_clip(*run);
        for (int i = 0; i < edits; ++i) {
            now += minutes(1);
            add_box(*run, (i * 5) % kFrames, {4 + 6 * i, 8, 20, 16});
        }
        return boxes(run->ws);
    }

    testing::UtcTime utc;
};

TEST_F(RecoveryQuestionTest, NamesTheEditsAndTheLastTimeAndOkGivesTheWorkBackUnsaved) {
    const Boxes left = run_that_dies(3);
    ASSERT_EQ(left.size(), 3u);
    now += minutes(30);

    auto run = start_run();
    open_clip(*run, true);
    EXPECT_EQ(run->platform.questions,
              Texts{"Velmora closed without saving the ground truth of this media (3 edits, last "
                    "at 14:08). Restore them?"});
    EXPECT_TRUE(run->platform.messages.empty()) << run->platform.last_message();
    EXPECT_EQ(boxes(run->ws), left);
    EXPECT_TRUE(run->ws.document.unsaved());
    EXPECT_TRUE(run->ws.panel.enabled(kGtSave));
    EXPECT_TRUE(run->ws.panel.enabled(kUndo));
    EXPECT_EQ(run->platform.window.title(), "clip.avi (00000000*)");
    // The frame shown was drawn again with its restored box: the top edge of the box differs
    // from the plain picture.
    const cv::Mat shown = run->platform.window.last_shown();
    const cv::Mat plain = testing::decode_all(clip).at(0);
    ASSERT_EQ(shown.size(), plain.size());
    EXPECT_GT(cv::norm(shown(cv::Rect(4, 8, 20, 1)), plain(cv::Rect(4, 8, 20, 1)), cv::NORM_INF),
              0);
    // The history came back too: Undo takes back the last edit of the run that died.
    run_panel_command(run->ws, kUndo);
    EXPECT_EQ(boxes(run->ws), Boxes(left.begin(), left.end() - 1));
}

TEST_F(RecoveryQuestionTest, OneEditIsOneEdit) {
    run_that_dies(1);
    auto run = start_run();
    open_clip(*run, true);
    EXPECT_EQ(run->platform.questions,
              Texts{"Velmora closed without saving the ground truth of this media (1 edit, last at "
                    "14:06). Restore them?"});
}

TEST_F(RecoveryQuestionTest, NothingIsAskedWhenNothingWasLeftUnsaved) {
    {
        auto run = start_run();
        open_clip(*run);  // opened and closed by a dying program, without an edit
    }
    {
        auto run = start_run();
        open_clip(*run);
        add_box(*run, 2, {4, 4, 20, 20});
        run_panel_command(run->ws, kUndo);  // back where it started: still a change to offer
    }
    auto run = start_run();
    open_clip(*run, false);
    EXPECT_EQ(run->platform.questions.size(), 1u);
    auto after_cancel = start_run();
    open_clip(*after_cancel);
    EXPECT_TRUE(after_cancel->platform.questions.empty());
}

// Cancel keeps the journal where a later look can find it, until the next save of the media
// removes it; the work the run that died left is not in the ground truth.
TEST_F(RecoveryQuestionTest, CancelKeepsTheJournalAsideUntilTheNextSave) {
    run_that_dies(2);
    auto run = start_run();
    open_clip(*run, false);
    EXPECT_EQ(run->platform.questions.size(), 1u);
    EXPECT_TRUE(boxes(run->ws).empty());
    EXPECT_FALSE(run->ws.document.unsaved());
    const JournalRead aside = read_journal(discarded_of(clip));
    ASSERT_TRUE(aside.journal) << aside.error;
    EXPECT_EQ(aside.journal->summary.edit_records, 2);

    add_box(*run, 4, {10, 10, 30, 30});
    ASSERT_NO_FATAL_FAILURE(save_as(*run));
    flush_journal(*run);
    EXPECT_FALSE(fs::exists(discarded_of(clip)));
    EXPECT_FALSE(fs::exists(journal_of(clip)));
}

// Work done after Media Crop comes back on the frames it was done on: the media is cropped to
// the same range again (for a video and for an image folder), and the work goes on in the
// journal, so that a second crash gives it back too.
TEST_F(RecoveryQuestionTest, WorkAfterAMediaCropComesBackOnTheCroppedFrames) {
    const std::string folder = dir.file("images");
    fs::create_directories(folder);
    const std::vector<cv::Mat> pictures = testing::moving_scene(kFrames, {48, 40});
    for (int i = 0; i < kFrames; ++i)
        ASSERT_TRUE(cv::imwrite(folder + "/" + std::to_string(100 + i) + ".png", pictures[i]));
    struct Case {
        const char* name;
        std::function<void(ProgramRun&, std::optional<bool>)> open;
    };
    const std::vector<Case> cases = {
        {"video", [&](ProgramRun& run, std::optional<bool> restore) { open_clip(run, restore); }},
        {"image folder",
         [&](ProgramRun& run, std::optional<bool> restore) { open_folder(run, folder, restore); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes left;
        std::string first_name;
        {
            auto run = start_run();
            c.open(*run, std::nullopt);
            add_box(*run, 1, {2, 2, 10, 10});  // dropped by the crop
            run->ws.range_begin = 3;
            run->ws.range_end = 8;
            run_panel_command(run->ws, kMediaCrop);
            ASSERT_EQ(run->ws.media.frame_count, 6);
            add_box(*run, 2, {4, 6, 20, 16});
            add_box(*run, 5, {8, 4, 12, 12});
            left = boxes(run->ws);
            if (!run->ws.media.image_names.empty()) first_name = run->ws.media.image_names[0];
        }
        for (int crash = 0; crash < 2; ++crash) {
            auto run = start_run();
            c.open(*run, true);
            EXPECT_EQ(run->platform.questions.size(), 1u);
            EXPECT_TRUE(run->platform.messages.empty()) << run->platform.last_message();
            EXPECT_EQ(run->ws.media.frame_count, 6);
            EXPECT_EQ(run->ws.media.crop_offset, 3);
            if (!first_name.empty()) {
                EXPECT_EQ(run->ws.media.image_names.at(0), first_name);
            }
            EXPECT_EQ(boxes(run->ws), left);
            EXPECT_TRUE(run->ws.document.unsaved());
        }
        fs::remove_all(state_folder());
    }
}

// The run after a restore keeps the restored work in its own journal: a second crash gives
// back both runs' work and their history, and the question counts every edit.
TEST_F(RecoveryQuestionTest, ASecondCrashAfterARestoreLosesNothing) {
    run_that_dies(2);
    Boxes second_left;
    {
        auto run = start_run();
        open_clip(*run, true);
        now += minutes(10);
        add_box(*run, 7, {30, 20, 12, 12}, "person");
        second_left = boxes(run->ws);
    }
    ASSERT_EQ(second_left.size(), 3u);
    {
        auto run = start_run();  // dies right after its restore
        open_clip(*run, true);
        EXPECT_EQ(boxes(run->ws), second_left);
    }
    auto run = start_run();
    open_clip(*run, true);
    EXPECT_EQ(run->platform.questions,
              Texts{"Velmora closed without saving the ground truth of this media (3 edits, last "
                    "at 14:17). Restore them?"});
    EXPECT_EQ(boxes(run->ws), second_left);
    for (int undo = 0; undo < 3; ++undo)
        run_panel_command(run->ws, kUndo);
    EXPECT_TRUE(boxes(run->ws).empty());
    EXPECT_FALSE(run->ws.panel.enabled(kUndo));
}

// Media whose journal cannot be used: the message says why and where the journal went, the
// media opens as if there were none, and a journal of its own follows the new work.
TEST_F(RecoveryQuestionTest, AJournalThatDoesNotFitIsSaidKeptAsideAndTheOpenGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> leave;  // what the earlier run left
        std::string message;
    };
    std::string error;
    const std::string media = identify_media(clip, error)->path;
    const std::vector<Case> cases = {
        {"the clip was written again since",
         [&] {
             run_that_dies(2);
             ASSERT_TRUE(
                 testing::write_video(clip, "MJPG", testing::moving_scene(kFrames, {80, 64})));
         },
         "The edit journal of " + media +
             " was written for a file of another size; it was kept "
             "aside as " +
             discarded_of(clip).string() + "."},
        {"not a journal",
         [&] {
             fs::create_directories(state_folder());
             std::ofstream(journal_of(clip)) << "not a journal at all";
         },
         "The edit journal of " + media +
             " cannot be read (not an edit journal); it was kept "
             "aside as " +
             discarded_of(clip).string() + "."},
        {"another frame count",
         [&] {
             AnnotationDocument other;
             testing::load_annotation(
                 other, [](GtSequence& sequence, AutoIdTable&) { sequence.resize(kFrames + 3); });
             fs::create_directories(state_folder());
             std::string identify_error;
             EditJournal journal(other, journal_of(clip), *identify_media(clip, identify_error));
             testing::edit_frame(other, 1, [](FrameGt& frame) {
                 frame.append_new(-1, 0, -1, {1, 1, 10, 10}, "car");
             });
         },
         "The edit journal of " + media +
             " was written for 15 frames; the media has 12; it was "
             "kept aside as " +
             discarded_of(clip).string() + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testing::write_video(clip, "MJPG", testing::moving_scene(kFrames, {96, 72})));
        c.leave();
        auto run = start_run();
        open_clip(*run);
        EXPECT_TRUE(run->platform.questions.empty());
        EXPECT_EQ(run->platform.messages, Texts{c.message});
        EXPECT_TRUE(fs::exists(discarded_of(clip)));
        EXPECT_TRUE(boxes(run->ws).empty());
        add_box(*run, 3, {5, 5, 20, 20});
        flush_journal(*run);
        const JournalRead own = read_journal(journal_of(clip));
        ASSERT_TRUE(own.journal) << own.error;
        EXPECT_EQ(own.journal->summary.edit_records, 1);
        run->ws.journal.reset();
        fs::remove_all(state_folder());
    }
}

}  // namespace
}  // namespace velmora
