#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "platform/control_id.h"
#include "support/annotation_setup.h"
#include "support/gt_command_fixture.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::GtCommandFixture;
using testing::PlacedBox;

// Ends the test program when the scenario has not finished in time: a deadlock between the
// UI thread and the view worker would otherwise hang the suite.
class Watchdog {
  public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "the UI thread and the view worker wait for each other\n");
                  std::_Exit(EXIT_FAILURE);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_one();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_;
};

// The test thread plays the UI thread: it runs panel commands and pointer gestures against a
// worker that is busy with tracking passes and label dialogs, both of which wait for the UI
// thread while they hold the view.
class UiWorkerContentionTest : public GtCommandFixture {
  protected:
    void SetUp() override {
        platform.make_this_the_ui_thread();
        const std::string path = make_video("media/clip.avi", 24, "MJPG", {160, 120});
        ASSERT_FALSE(path.empty());
        open_video_at(path);
        ASSERT_TRUE(ws.media.open);
        ASSERT_TRUE(ws.worker.running());
        const int format = add_id_format(GtFileType::TxtSeparate);
        choose(format, GtFileType::TxtSeparate);
        ws.options.label_mode = kPopupLabelSelect;
        for (int i = 0; i < 100000; ++i)
            platform.label_selector_answers.push_back(LabelSelectorValues{{}, "person", true});
        platform.folder_answers.push_back(place_for("gt", GtFileType::TxtSeparate));
    }

    void gesture(std::mt19937& random) {
        std::uniform_int_distribution<int> x(0, 100), y(0, 70);
        const cv::Point from(x(random), y(random));
        platform.window.send_pointer(pointer::kLeftDown, from.x, from.y, 0);
        platform.window.send_pointer(pointer::kMove, from.x + 30, from.y + 25, 0);
        platform.window.send_pointer(pointer::kLeftUp, from.x + 40, from.y + 30, 0);
    }

    void move_slider(int frame) {
        ws.panel.set_slider_position(kFrameSlider, frame);
        run(kFrameSlider);
    }

    void clear_range(int begin, int end) {
        ws.range_begin = begin;
        ws.range_end = end;
        run(kGtClear);
    }
};

TEST_F(UiWorkerContentionTest, PanelCommandsAgainstABusyWorkerAllFinish) {
    const Watchdog watchdog(40s);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> frame(0, 22);
    int rounds = 0;
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < end) {
        // Commands follow a request at once, while the worker is starting to serve it.
        switch (rounds++ % 6) {
            case 0:
                gesture(random);
                run(kRenumberId);
                break;
            case 1:
                run(kNextAndPredict);
                clear_range(frame(random), 23);
                break;
            case 2:
                move_slider(frame(random));
                run(kGtSave);
                break;
            case 3:
                gesture(random);
                clear_range(frame(random), 23);
                break;
            case 4:
                run(kNextAndPredict);
                run(kRenumberId);
                break;
            case 5:
                run(kNextAndPredict);
                run(kGtSave);
                break;
        }
        // The UI thread's event loop: what the worker waits for is served here.
        for (int i = 0; i < 3; ++i) {
            platform.serve_pending_ui_work();
            std::this_thread::sleep_for(1ms);
        }
    }
    ws.worker.stop_worker();
    EXPECT_GE(rounds, 60);
    EXPECT_GT(platform.label_selector_requests.size(), 0u);
    EXPECT_GT(platform.wait_cursor_shown, 0);
    EXPECT_EQ(platform.wait_cursor_depth, 0);

    // What the contention left is whole: saved and loaded again, it is the same.
    testing::edit_frame(ws.document, 1, [](FrameGt& frame) {
        frame.append_new(-1, 0, -1, {10, 10, 30, 30}, "car");
    });
    run(kGtSave);
    EXPECT_FALSE(ws.document.unsaved());
    const std::vector<PlacedBox> saved = boxes();
    platform.folder_answers.push_back(dir.file("gt"));
    run(kGtLoad);
    EXPECT_EQ(boxes(), saved);
}

}  // namespace
}  // namespace velmora
