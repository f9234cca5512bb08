#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/media_open.h"
#include "app/workspace.h"
#include "crash/crash_report.h"
#include "journal/journal_location.h"
#include "support/box_digest.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/video_fixture.h"

extern char** environ;

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::CrashReport;

constexpr std::int64_t kTwoSeconds = 2'000'000'000;

// The crash test's program, started with its standard output a pipe to this test and its
// journals under `state_home`.
class CrashChild {
  public:
    CrashChild(const std::vector<std::string>& args, const fs::path& state_home) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        out_ = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::string(*entry).rfind("XDG_STATE_HOME=", 0) != 0) environment.push_back(*entry);
        }
        environment.push_back("XDG_STATE_HOME=" + state_home.string());
        std::vector<std::string> argv = {VELMORA_CRASH_CHILD};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::vector<char*> argv_pointers = pointers(argv);
        const std::vector<char*> env_pointers = pointers(environment);
        if (::posix_spawn(&pid_, VELMORA_CRASH_CHILD, &actions, nullptr, argv_pointers.data(),
                          env_pointers.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~CrashChild() {
        if (pid_ > 0) kill();
        if (out_ >= 0) ::close(out_);
    }
    CrashChild(const CrashChild&) = delete;
    CrashChild& operator=(const CrashChild&) = delete;

    bool started() const { return pid_ > 0; }

    // Reads reports until `enough` holds for the latest; false when the child ends, fails or
    // says nothing for ten seconds.
    bool read_until(const std::function<bool(const CrashReport&)>& enough) {
        for (;;) {
            const std::size_t seen = reports_.size();
            if (!read_more(10s)) return false;
            for (std::size_t i = seen; i < reports_.size(); ++i) {
                if (reports_[i].kind == "failed") return false;
                if (enough(reports_[i])) return true;
            }
        }
    }

    // SIGKILL, then the reports it wrote before it died.
    void kill() {
        killed_at_ns_ = testing::monotonic_ns();
        ::kill(pid_, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid_, &status, 0), pid_);
        pid_ = -1;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "it ended itself";
        while (read_more(0ms)) {
        }
    }

    const std::vector<CrashReport>& reports() const { return reports_; }
    std::vector<CrashReport> edits() const {
        std::vector<CrashReport> edits;
        for (const CrashReport& report : reports_) {
            if (report.kind == "edit") edits.push_back(report);
        }
        return edits;
    }
    bool said(const std::string& kind) const {
        for (const CrashReport& report : reports_) {
            if (report.kind == kind) return true;
        }
        return false;
    }
    std::int64_t killed_at_ns() const { return killed_at_ns_; }

  private:
    static std::vector<char*> pointers(std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        for (std::string& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    bool read_more(std::chrono::milliseconds timeout) {
        pollfd wanted{out_, POLLIN, 0};
        if (::poll(&wanted, 1, static_cast<int>(timeout.count())) <= 0) return false;
        char bytes[4096];
        const ssize_t got = ::read(out_, bytes, sizeof bytes);
        if (got <= 0) return false;
        pending_.append(bytes, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            if (const auto report = testing::parse_report(pending_.substr(0, end)))
                reports_.push_back(*report);
            pending_.erase(0, end + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::vector<CrashReport> reports_;
    std::int64_t killed_at_ns_ = 0;
};

// What a fresh program finds when it opens the video again, answering OK to a recovery
// question.
struct Reopened {
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::uint64_t digest = 0;
    int boxes = 0;
};

class KilledSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(state_home_);
        fs::create_directories(gt_folder_);
    }

    std::string make_video(int frames) {
        const std::string path = dir_.file("clip.avi");
        EXPECT_TRUE(testing::write_video(path, "MJPG", testing::moving_scene(frames, {160, 120})));
        return path;
    }

    // Opens `video` in a new workspace of this test program, with its journals where the child
    // kept them and the ground truth loaded automatically from the folder the child saved to.
    Reopened reopen(const std::string& video) {
        const char* own = std::getenv("XDG_STATE_HOME");
        const std::string restore = own != nullptr ? own : "";
        ::setenv("XDG_STATE_HOME", state_home_.c_str(), 1);
        Reopened result;
        {
            testing::ScriptedPlatform platform;
            Workspace ws(platform);
            ws.gt_io.load_formats("");
            ws.config.auto_gt_load = true;
            ws.config.gt_path_root = gt_folder_.string();
            platform.open_file_answers.push_back(video);
            platform.ok_cancel_answers.push_back(true);
            open_video(ws);
            EXPECT_TRUE(ws.media.open);
            ws.worker.stop_worker();
            result.questions = platform.questions;
            result.messages = platform.messages;
            result.digest = testing::box_digest(ws.document.sequence());
            for (const FrameGt& frame : ws.document.sequence().frames)
                result.boxes += frame.count();
        }
        ::setenv("XDG_STATE_HOME", restore.c_str(), 1);
        return result;
    }

    // The restored ground truth is what the child reported at an edit of the last two seconds
    // before the kill, or at its last edit before them: never older than that.
    static void expect_recent(const CrashChild& child, std::uint64_t restored) {
        const std::vector<CrashReport> edits = child.edits();
        ASSERT_FALSE(edits.empty());
        const std::int64_t window = child.killed_at_ns() - kTwoSeconds;
        std::size_t first = edits.size() - 1;
        while (first > 0 && edits[first].time_ns >= window)
            --first;
        for (std::size_t i = edits.size(); i-- > first;) {
            if (edits[i].digest == restored) {
                RecordProperty("edits_lost", static_cast<int>(edits.size() - 1 - i));
                return;
            }
        }
        ADD_FAILURE() << "the restored ground truth is none of the last " << edits.size() - first
                      << " states the child reported (of " << edits.size() << ")";
    }

    fs::path journal_file(const std::string& video) const {
        return journal_path(state_home_ / "velmora", fs::absolute(video).lexically_normal());
    }

    testing::TempDir dir_;
    fs::path state_home_ = dir_.path() / "state";
    fs::path gt_folder_ = dir_.path() / "gt";
};

TEST_F(KilledSessionTest, KilledDuringTrackingPassesItsLastPassesComeBack) {
    const std::string video = make_video(200);
    CrashChild child({"tracking", video}, state_home_);
    ASSERT_TRUE(child.started());
    // The open and three boxes, then passes.
    ASSERT_TRUE(child.read_until([](const CrashReport& r) { return r.number >= 4 + 25; }));
    std::mt19937 random(std::random_device{}());
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    child.kill();

    const Reopened reopened = reopen(video);
    EXPECT_EQ(reopened.questions.size(), 1u);
    EXPECT_TRUE(reopened.messages.empty()) << reopened.messages.front();
    EXPECT_GE(reopened.boxes, 3 * 25) << "the passes carried the boxes on";
    expect_recent(child, reopened.digest);
}

// The run after a restore is killed too: what it restored and what it made since come back.
TEST_F(KilledSessionTest, KilledAgainAfterARestoreNothingIsLost) {
    const std::string video = make_video(200);
    int first_run_boxes = 0;
    {
        CrashChild first({"tracking", video}, state_home_);
        ASSERT_TRUE(first.started());
        ASSERT_TRUE(first.read_until([](const CrashReport& r) { return r.number >= 4 + 10; }));
        first.kill();
        // A look that restores and ends without the exit sequence leaves the journal as it was.
        const Reopened look = reopen(video);
        ASSERT_EQ(look.questions.size(), 1u);
        first_run_boxes = look.boxes;
        expect_recent(first, look.digest);
    }
    CrashChild second({"tracking-restored", video}, state_home_);
    ASSERT_TRUE(second.started());
    const std::size_t replayed_and_more = 4 + 10 + 4 + 10;
    ASSERT_TRUE(
        second.read_until([&](const CrashReport& r) { return r.number >= replayed_and_more; }));
    second.kill();

    const Reopened reopened = reopen(video);
    EXPECT_EQ(reopened.questions.size(), 1u);
    EXPECT_GE(reopened.boxes, first_run_boxes + 3 * 10);
    expect_recent(second, reopened.digest);
}

// While the child lives, a second program on its video leaves its journal alone; once it is
// killed, its lock goes with it and the next program gets the work back.
TEST_F(KilledSessionTest, WhileItLivesItsJournalIsItsOwnAndWhenKilledItIsOffered) {
    const std::string video = make_video(30);
    CrashChild child({"drag", video}, state_home_);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.read_until([](const CrashReport& r) { return r.kind == "drag"; }));
    const Reopened meanwhile = reopen(video);
    EXPECT_TRUE(meanwhile.questions.empty());
    ASSERT_EQ(meanwhile.messages.size(), 1u);
    EXPECT_EQ(meanwhile.messages.front(),
              "Another Velmora has this media open: the edits made here are not kept for crash "
              "recovery.");
    child.kill();

    const Reopened reopened = reopen(video);
    EXPECT_EQ(reopened.questions.size(), 1u);
    EXPECT_TRUE(reopened.messages.empty()) << reopened.messages.front();
    EXPECT_EQ(reopened.boxes, 3);
}

TEST_F(KilledSessionTest, KilledInTheMiddleOfADragTheLastCompletedEditComesBack) {
    const std::string video = make_video(30);
    CrashChild child({"drag", video}, state_home_);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.read_until([](const CrashReport& r) { return r.kind == "drag"; }));
    // Long enough after the last completed edit for only that one to count.
    const std::int64_t last_edit = child.edits().back().time_ns;
    while (testing::monotonic_ns() < last_edit + kTwoSeconds + 100'000'000)
        std::this_thread::sleep_for(10ms);
    child.kill();

    const Reopened reopened = reopen(video);
    EXPECT_EQ(reopened.questions.size(), 1u);
    EXPECT_EQ(reopened.boxes, 3);
    EXPECT_EQ(reopened.digest, child.edits().back().digest)
        << "the restored boxes are not those of the last completed edit";
    expect_recent(child, reopened.digest);
}

TEST_F(KilledSessionTest, KilledDuringASaveTheWorkComesBackFromTheJournal) {
    constexpr int kFrames = 800;
    const std::string video = make_video(kFrames);
    CrashChild child({"save", video, gt_folder_.string()}, state_home_);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.read_until(
        [](const CrashReport& r) { return r.kind == "progress" && r.number >= kFrames / 2; }));
    child.kill();
    ASSERT_FALSE(child.said("saved")) << "the save ended before the kill";

    const Reopened reopened = reopen(video);
    EXPECT_EQ(reopened.questions.size(), 1u);
    EXPECT_EQ(reopened.boxes, 3 * kFrames);
    expect_recent(child, reopened.digest);
}

TEST_F(KilledSessionTest, KilledAfterASaveNoJournalIsLeftAndTheFilesHoldTheWork) {
    constexpr int kFrames = 200;
    const std::string video = make_video(kFrames);
    CrashChild child({"save", video, gt_folder_.string()}, state_home_);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.read_until([](const CrashReport& r) { return r.kind == "saved"; }));
    std::this_thread::sleep_for(100ms);
    child.kill();
    EXPECT_FALSE(fs::exists(journal_file(video)));

    const Reopened reopened = reopen(video);
    EXPECT_TRUE(reopened.questions.empty());
    EXPECT_EQ(reopened.boxes, 3 * kFrames);
    EXPECT_EQ(reopened.digest, child.edits().back().digest) << "the files differ from the work";
}

}  // namespace
}  // namespace velmora
