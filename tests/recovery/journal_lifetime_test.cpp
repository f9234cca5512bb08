#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "app/panel_commands.h"
#include "journal/parsed_journal.h"
#include "platform/control_id.h"
#include "recovery_fixture.h"
#include "support/video_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;

class JournalLifetimeTest : public testing::RecoveryFixture {
  protected:
    std::string other_clip() {
        const std::string path = dir.file("media/other.avi");
        if (!fs::exists(path)) {
            EXPECT_TRUE(testing::write_video(path, "MJPG", testing::moving_scene(5, {64, 48})));
        }
        return path;
    }
};

// The journal of the clip after unsaved work and what the user did next: it goes once the
// work is saved or dropped, and only then. A run that dies afterwards leaves exactly that.
TEST_F(JournalLifetimeTest, TheJournalGoesOnceTheWorkIsSavedOrDropped) {
    struct Case {
        const char* name;
        std::function<void(ProgramRun&)> act;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"GT Save As", [&](ProgramRun& run) { save_as(run); }, false},
        {"GT Save of later edits",
         [&](ProgramRun& run) {
             save_as(run);
             add_box(run, 6, {20, 20, 10, 10});
             flush_journal(run);
             EXPECT_TRUE(fs::exists(journal_of(clip))) << "the next edit starts it again";
             run_panel_command(run.ws, kGtSave);
             EXPECT_FALSE(run.ws.document.unsaved()) << run.platform.last_message();
         },
         false},
        {"another video opened, the changes discarded",
         [&](ProgramRun& run) { open(run, other_clip(), true); }, false},
        {"another video opened after a save",
         [&](ProgramRun& run) {
             save_as(run);
             open(run, other_clip());
         },
         false},
        {"another video chosen, the discard refused",
         [&](ProgramRun& run) {
             run.platform.open_file_answers.push_back(other_clip());
             run.platform.ok_cancel_answers.push_back(false);
             run_panel_command(run.ws, kOpenVideo);
             EXPECT_EQ(run.ws.media.file_name, "clip.avi");
         },
         true},
        {"Exit, the changes discarded",
         [&](ProgramRun& run) {
             run.platform.ok_cancel_answers.push_back(true);
             EXPECT_EQ(run_panel_command(run.ws, kExit), AfterCommand::ClosePanel);
         },
         false},
        {"Exit after a save",
         [&](ProgramRun& run) {
             save_as(run);
             EXPECT_EQ(run_panel_command(run.ws, kExit), AfterCommand::ClosePanel);
         },
         false},
        {"Exit refused",
         [&](ProgramRun& run) {
             run.platform.ok_cancel_answers.push_back(false);
             EXPECT_EQ(run_panel_command(run.ws, kExit), AfterCommand::KeepPanel);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto run = start_run();
            open_clip(*run);
            add_box(*run, 2, {10, 10, 30, 20});
            c.act(*run);
            flush_journal(*run);
            EXPECT_EQ(fs::exists(journal_of(clip)), c.kept);
            if (c.kept) {
                const JournalRead read = read_journal(journal_of(clip));
                ASSERT_TRUE(read.journal) << read.error;
                EXPECT_EQ(read.journal->summary.edit_records, 1);
            }
        }  // the program ends or dies here
        EXPECT_EQ(fs::exists(journal_of(clip)), c.kept);
        auto next = start_run();
        open_clip(*next, false);
        EXPECT_EQ(next->platform.questions.size(), c.kept ? 1u : 0u);
        next.reset();
        fs::remove_all(state_folder());
        fs::remove_all(dir.file("gt"));
    }
}

// A second program on media the first has open is told that its edits are not kept, and
// neither takes nor touches the first one's journal.
TEST_F(JournalLifetimeTest, ASecondProgramOnTheSameMediaLeavesTheFirstOnesJournalAlone) {
    auto first = start_run();
    open_clip(*first);
    add_box(*first, 2, {10, 10, 30, 20});
    {
        auto second = start_run();
        open_clip(*second);
        EXPECT_TRUE(second->platform.questions.empty());
        EXPECT_EQ(second->platform.messages,
                  std::vector<std::string>{"Another Velmora has this media open: the edits made "
                                           "here are not kept for crash recovery."});
        EXPECT_FALSE(second->ws.journal);
        add_box(*second, 3, {5, 5, 10, 10});
        EXPECT_EQ(second->ws.document.sequence()[3].count(), 1);
        second->platform.ok_cancel_answers.push_back(true);  // its changes are dropped
        EXPECT_EQ(run_panel_command(second->ws, kExit), AfterCommand::ClosePanel);
    }
    flush_journal(*first);
    const JournalRead read = read_journal(journal_of(clip));
    ASSERT_TRUE(read.journal) << read.error;
    EXPECT_EQ(read.journal->summary.edit_records, 1);

    first.reset();  // dies
    auto next = start_run();
    open_clip(*next, true);
    EXPECT_EQ(next->platform.questions.size(), 1u);
    EXPECT_TRUE(next->platform.messages.empty()) << next->platform.last_message();
    EXPECT_EQ(boxes(next->ws), (std::vector<testing::PlacedBox>{{2, "car", -1, {10, 10, 30, 20}}}));
}

// Every kind of media has its journal, named by the file or folder it was opened from.
TEST_F(JournalLifetimeTest, EveryKindOfMediaGetsItsWorkBack) {
    fs::create_directories(dir.file("images"));
    for (const char* name : {"b.png", "a.png", "c.png"}) {
        cv::imwrite(dir.file(std::string("images/") + name),
                    cv::Mat(48, 64, CV_8UC3, cv::Scalar(40, 80, 120)));
    }
    cv::imwrite(dir.file("photo.png"), cv::Mat(48, 64, CV_8UC3, cv::Scalar(90, 10, 200)));
    struct Case {
        const char* name;
        std::string path;
        bool folder;
    };
    const std::vector<Case> cases = {
        {"video", clip, false},
        {"single image", dir.file("photo.png"), false},
        {"image folder", dir.file("images"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto open_media = [&](ProgramRun& run, std::optional<bool> restore) {
            c.folder ? open_folder(run, c.path, restore) : open(run, c.path, restore);
        };
        std::vector<testing::PlacedBox> left;
        {
            auto run = start_run();
            open_media(*run, std::nullopt);
            add_box(*run, 0, {3, 4, 20, 10}, "dog");
            left = boxes(run->ws);
        }
        EXPECT_TRUE(fs::exists(journal_of(c.path)));
        auto run = start_run();
        open_media(*run, true);
        EXPECT_EQ(run->platform.questions.size(), 1u);
        EXPECT_EQ(boxes(run->ws), left);
        EXPECT_TRUE(run->ws.document.unsaved());
    }
}

}  // namespace
}  // namespace velmora
