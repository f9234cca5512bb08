// Hover redraw on a 1920x1080 frame with 50 labelled boxes (boxes, labels, count,
// cross-hair, hand-over to the window) against a bare copy of the frame, in the same run; and
// the time from a pointer movement queued by the image window to the frame the view worker
// hands back to it.
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "annotation/document_edit.h"
#include "app/workspace.h"
#include "support/timing.h"
#include "view/frame_drawing.h"

namespace {

using velmora::bench::Clock;
using velmora::bench::median;
using velmora::bench::ms_since;

// Keeps a reference to the last frame handed over, as the real window does, and counts them.
class HoldingWindow : public velmora::ImageWindow {
  public:
    void create(const std::string&, int, int) override {}
    void destroy() override {}
    bool exists() const override { return true; }
    void set_title(const std::string&) override {}
    std::string title() const override { return {}; }
    void move_to(int, int) override {}
    bool is_maximized() const override { return false; }
    void restore() override {}
    void show_behind_panel() override {}
    void show(const cv::Mat& image) override {
        {
            std::lock_guard lock(mutex_);
            // Assigning a cv::Mat copies only the header and shares the pixels, so the hand-over
            // adds no pixel copy to the measured time.
            frame_ = image;
            ++shown_;
        }
        // The count has already changed under the lock, so a woken waiter sees it; notifying after
        // the unlock lets that waiter take the mutex at once.
        shown_signal_.notify_all();
    }
    void set_pointer_handler(velmora::PointerHandler) override {}

    int shown() {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    // Waits until more than `count` frames were handed over.
    void wait_past(int count) {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping, so a frame that arrived before this call still
        // ends the wait. There is no timeout: each wait needs a frame to follow.
        shown_signal_.wait(lock, [&] { return shown_ > count; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable shown_signal_;
    cv::Mat frame_;
    int shown_ = 0;
};

class BenchPlatform : public velmora::Platform {
  public:
    void message_box(const std::string&) override {}
    bool ask_ok_cancel(const std::string&) override { return false; }
    void show_text(const std::string&, const std::string&) override {}
    std::optional<std::string> pick_open_file(const velmora::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> pick_save_file(const velmora::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> pick_folder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool run_label_selector(velmora::LabelSelectorValues&) override { return false; }
    bool run_label_id_editor(velmora::LabelIdValues&) override { return false; }
    std::optional<int> ask_frame_number(const velmora::FrameNumberRequest&) override {
        return std::nullopt;
    }
    void set_wait_cursor(bool) override {}
    std::unique_ptr<velmora::Progress> begin_progress(const std::string&, long long,
                                                      bool) override {
        return nullptr;
    }
    bool is_key_held(int) const override { return false; }
    void serve_pending_ui_work() override {}
    velmora::ImageWindow& image_window() override { return window_; }
    void set_panel_topmost(bool) override {}
    cv::Point panel_top_right() const override { return {0, 0}; }
    void move_panel(int, int) override {}

    // Gives access to the frame counter and the wait, which belong to the concrete window type.
    HoldingWindow& window() { return window_; }

  private:
    HoldingWindow window_;
};

}  // namespace

int main() {
    constexpr int kBoxes = 50;
    constexpr int kRounds = 300;
    const cv::Size frame_size(1920, 1080);

    // Declared before the workspace that is built on it, so it is destroyed after it.
    BenchPlatform platform;
    velmora::Workspace ws(platform);
    ws.media.open = true;
    ws.media.current_image = cv::Mat(frame_size, CV_8UC3);
    // The upper bound is exclusive, so 256 yields every byte value from 0 to 255.
    cv::randu(ws.media.current_image, cv::Scalar::all(0), cv::Scalar::all(256));
    ws.media.current_frame = 0;
    {
        velmora::DocumentReload reload(ws.document);
        reload.sequence().resize(1);
        const char* labels[] = {"car", "person", "bus", "truck", "bike"};
        for (int i = 0; i < kBoxes; ++i) {
            // Ten columns and five rows without overlap: box 49 starts at (1705, 860) and ends at
            // (1825, 950), still inside the frame.
            const velmora::BoxRect rect{40 + (i % 10) * 185, 60 + (i / 10) * 200, 120, 90};
            reload.sequence()[0].append_box(i, i % 7 == 0, -1, rect, labels[i % 5]);
        }
    }

    cv::Mat copy_target;
    // This untimed copy allocates the target; the timed ones below find the same size and type and
    // reuse its memory.
    ws.media.current_image.copyTo(copy_target);
    std::vector<double> copy_ms;
    std::vector<double> hover_ms;
    // Copy and redraw alternate within a round, so a change in machine load affects both sides of
    // the ratio.
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        ws.media.current_image.copyTo(copy_target);
        copy_ms.push_back(ms_since(start));

        // The pointer moves every round and stays inside the frame, from (200, 100) in round 0 to
        // (1695, 997) in round 299.
        const cv::Point pointer(200 + (round * 5) % 1500, 100 + (round * 3) % 900);
        start = Clock::now();
        velmora::draw_hover(ws, pointer, false);
        hover_ms.push_back(ms_since(start));
    }

    const double copy = median(copy_ms);
    const double hover = median(hover_ms);
    std::printf("RESULT copy_ms=%.3f\n", copy);
    std::printf("RESULT hover_redraw_ms=%.3f\n", hover);
    std::printf("RESULT hover_redraw_ratio=%.2f\n", hover / copy);

    // Pointer movements through the running view worker and the box editor, one at a time.
    ws.worker.start_worker();
    std::vector<double> move_ms;
    for (int round = 0; round < kRounds; ++round) {
        // Read before the movement is queued. Read afterwards, the count might already include the
        // resulting frame, and the wait would then be for one more.
        const int shown = platform.window().shown();
        const auto start = Clock::now();
        // Here the path wraps, for example x returns to 205 in round 215, but it stays within 200
        // to 1699 across and 100 to 999 down.
        ws.worker.on_pointer(velmora::pointer::kMove, 200 + (round * 7) % 1500,
                             100 + (round * 11) % 900, 0);
        // Waiting here keeps movements from piling up, so a sample does not include the backlog of
        // earlier ones.
        platform.window().wait_past(shown);
        move_ms.push_back(ms_since(start));
    }
    // The worker is stopped while the workspace and the platform's window still exist.
    ws.worker.stop_worker();
    std::printf("RESULT move_to_screen_ms=%.3f\n", median(move_ms));
    return 0;
}
