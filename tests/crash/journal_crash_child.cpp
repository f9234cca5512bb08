// The program the crash tests kill with SIGKILL: the real workspace on the scripted platform
// opens a video, with its edit journal under $XDG_STATE_HOME as the test set it, and runs a
// scenario the way the user works, telling the test (crash_report.h) what the ground truth
// holds after every change, until the test kills it.
//
//   journal_crash_child tracking <video>           draws three boxes, then Next & Predict
//                                                  again and again
//   journal_crash_child drag <video>               draws three boxes, then presses Shift+left
//                                                  on one and moves it without releasing
//   journal_crash_child tracking-restored <video>  as tracking, after restoring what a journal
//                                                  left behind (OK to the recovery question)
//   journal_crash_child save <video> <gt folder>   draws three boxes (without IDs), puts them
//                                                  on every frame in one edit, then GT Save As
//                                                  to the folder (VOC XML, a file per frame)

#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "annotation/document_edit.h"
#include "annotation/document_listener.h"
#include "app/media_open.h"
#include "app/panel_commands.h"
#include "app/workspace.h"
#include "crash/crash_report.h"
#include "platform/control_id.h"
#include "platform/image_window.h"
#include "platform/key_codes.h"
#include "support/box_digest.h"
#include "support/scripted_platform.h"
#include "view/worker_pause.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

void say(const CrashReport& report) {
    const std::string line = format_report(report);
    // One write of a line shorter than PIPE_BUF: the test reads it whole, even after the kill.
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
}

[[noreturn]] void fail(const char* why) {
    say({"failed", 0, 0, monotonic_ns()});
    [[maybe_unused]] const ssize_t written =
        ::write(STDERR_FILENO, why, std::char_traits<char>::length(why));
    ::_exit(3);
}

// Tells the test of every change of the ground truth on the thread that made it. It listens
// before the journal, which hears of the change after it: the journal never holds a state
// the test was not told of.
class ChangeReporter : public DocumentListener {
  public:
    explicit ChangeReporter(AnnotationDocument& document) : document_(document) {
        document_.add_listener(*this);
    }
    ~ChangeReporter() override { document_.remove_listener(*this); }
    ChangeReporter(const ChangeReporter&) = delete;
    ChangeReporter& operator=(const ChangeReporter&) = delete;

    void edit_recorded(const AnnotationDocument& document, const EditCommand&) override {
        report(document);
    }
    void history_stepped(const AnnotationDocument& document, const EditCommand&,
                         HistoryStep) override {
        report(document);
    }
    void history_started(const AnnotationDocument& document) override { report(document); }

    int changes() const { return changes_.load(); }

  private:
    void report(const AnnotationDocument& document) {
        const int number = ++changes_;
        say({"edit", static_cast<std::uint64_t>(number), box_digest(document.sequence()),
             monotonic_ns()});
    }

    AnnotationDocument& document_;
    std::atomic<int> changes_{0};
};

class Scenario {
  public:
    Scenario() : reporter_(ws_.document) {
        platform_.make_this_the_ui_thread();
        ws_.gt_io.load_formats("");
        ws_.panel.set_text(kLabelCombo, "person");
    }
    ~Scenario() { ws_.worker.stop_worker(); }

    // Boxes get the label "person" and no ID, so that VOC files keep them exactly.
    void label_without_ids() { ws_.options.label_mode = kBoxLabel; }

    void open(const std::string& video, bool restore) {
        platform_.open_file_answers.push_back(video);
        if (restore) platform_.ok_cancel_answers.push_back(true);
        run_panel_command(ws_, kOpenVideo);
        if (!ws_.media.open || !ws_.journal) fail("cannot open the video with a journal\n");
        if (restore && platform_.questions.size() != 1) fail("nothing was offered back\n");
    }

    // Three boxes drawn with left drags on the shown frame, each waited for.
    void draw_boxes() {
        for (int i = 0; i < 3; ++i) {
            const int before = reporter_.changes();
            const int x = 10 + 45 * i;
            send(pointer::kLeftDown, x, 20);
            send(pointer::kMove, x + 20, 50);
            send(pointer::kLeftUp, x + 30, 60);
            serve_until([&] { return reporter_.changes() > before; });
        }
    }

    [[noreturn]] void track_on() {
        while (ws_.media.current_frame < ws_.media.frame_count - 2) {
            const int before = reporter_.changes();
            run_panel_command(ws_, kNextAndPredict);
            serve_until([&] { return reporter_.changes() > before; });
        }
        idle();
    }

    [[noreturn]] void drag_without_release() {
        platform_.hold_key(keys::kShift);
        send(pointer::kLeftDown, 25, 40);
        for (int step = 1; step <= 10; ++step)
            send(pointer::kMove, 25 + step, 40 + step);
        serve_for(300ms);
        say({"drag", 0, box_digest(ws_.document.sequence()), monotonic_ns()});
        for (int step = 11;; ++step) {
            send(pointer::kMove, 25 + step % 20, 50);
            serve_for(20ms);
        }
    }

    [[noreturn]] void save_everything(const std::string& folder) {
        {
            const WorkerPause pause(ws_.worker);
            const std::vector<GtBox> boxes = ws_.document.sequence()[0].boxes();
            DocumentEdit edit(ws_.document, EditKind::Interpolation, 0);
            for (int frame = 1; frame < ws_.document.sequence().size(); ++frame) {
                for (const GtBox& box : boxes) {
                    const BoxRect rect{box.x + frame % 7, box.y, box.w, box.h};
                    edit.frame(frame).append_new(box.id, 0, -1, rect, box.label);
                }
            }
        }
        // A file takes a millisecond, as on a slow disk: the test has time to kill the save.
        platform_.on_progress_update = [this] {
            say({"progress", platform_.progress_updates.size(), 0, monotonic_ns()});
            std::this_thread::sleep_for(1ms);
        };
        platform_.folder_answers.push_back(folder);
        run_panel_command(ws_, kGtSaveAs);
        if (ws_.document.unsaved()) fail("the save failed\n");
        say({"saved", 0, box_digest(ws_.document.sequence()), monotonic_ns()});
        idle();
    }

  private:
    void send(int kind, int x, int y) { platform_.window.send_pointer(kind, x, y); }

    // Serves what the view worker asks of the UI thread until `done` holds.
    template <typename Done>
    void serve_until(Done done) {
        const auto give_up = std::chrono::steady_clock::now() + 60s;
        while (!done()) {
            platform_.serve_pending_ui_work();
            if (std::chrono::steady_clock::now() > give_up) fail("the worker did not finish\n");
            std::this_thread::sleep_for(200us);
        }
    }

    void serve_for(std::chrono::milliseconds time) {
        const auto until = std::chrono::steady_clock::now() + time;
        serve_until([&] { return std::chrono::steady_clock::now() >= until; });
    }

    [[noreturn]] void idle() {
        for (;;)
            serve_for(1000ms);
    }

    ScriptedPlatform platform_;
    Workspace ws_{platform_};
    ChangeReporter reporter_;
};

}  // namespace
}  // namespace velmora::testing

int main(int argc, char** argv) {
    using velmora::testing::Scenario;
    // A test that dies itself takes this program with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc < 3) velmora::testing::fail("usage: journal_crash_child SCENARIO VIDEO [FOLDER]\n");
    const std::string scenario = argv[1];
    Scenario run;
    if (scenario == "save") run.label_without_ids();
    run.open(argv[2], scenario == "tracking-restored");
    run.draw_boxes();
    if (scenario == "tracking" || scenario == "tracking-restored") run.track_on();
    if (scenario == "drag") run.drag_without_release();
    if (scenario == "save" && argc > 3) run.save_everything(argv[3]);
    velmora::testing::fail("unknown scenario\n");
}
