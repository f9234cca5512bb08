#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace velmora::testing {

// Image window double: records what the core did with the window and the last frame shown.
class ScriptedImageWindow : public ImageWindow {
  public:
    void create(const std::string& name, int width, int height) override;
    void destroy() override;
    bool exists() const override;
    void set_title(const std::string& title) override;
    std::string title() const override;
    void move_to(int x, int y) override;
    bool is_maximized() const override;
    void restore() override;
    void show_behind_panel() override;
    void show(const cv::Mat& image) override;
    void set_pointer_handler(PointerHandler handler) override;

    // Called by show() on the showing thread, after the frame was recorded: lets a test act
    // while the view worker is in the middle of displaying a frame. Set before use.
    std::function<void(const cv::Mat& image)> on_show;

    // What the user does to the window.
    void user_closes();
    void user_maximizes();
    void send_pointer(int kind, int x, int y, int flags = 0);

    std::string name() const;
    cv::Size size() const;
    cv::Point position() const;
    cv::Mat last_shown() const;
    int shown_count() const;
    int created_count() const;

  private:
    mutable std::mutex mutex_;
    bool exists_ = false;
    bool maximized_ = false;
    std::string name_;
    std::string title_;
    cv::Size size_;
    cv::Point position_{-1, -1};
    cv::Mat last_shown_;
    int shown_count_ = 0;
    int created_count_ = 0;
    PointerHandler handler_;
};

// Platform double that stands for the user and the toolkit: it records every message and
// answers pickers and dialogs from queues filled by the test. An unanswered picker or
// question counts as Cancel.
class ScriptedPlatform : public Platform {
  public:
    // Answers, consumed in order.
    std::deque<std::optional<std::string>> open_file_answers;
    std::deque<std::optional<std::string>> save_file_answers;
    std::deque<std::optional<std::string>> folder_answers;
    std::deque<bool> ok_cancel_answers;
    std::deque<std::optional<LabelSelectorValues>> label_selector_answers;
    std::deque<std::optional<LabelIdValues>> label_id_answers;
    std::deque<std::optional<int>> frame_number_answers;
    // Progress::update returns false from this update on (counting from 1); 0 never.
    int cancel_progress_at_update = 0;
    // Called at each progress update, as the user's input is served there: lets a test act
    // while long work runs. May be left empty.
    std::function<void()> on_progress_update;
    // Called while a message, question, text box or picker is up: lets a test look at the
    // workspace at that moment. Set before use.
    std::function<void()> on_modal;

    // What the core showed.
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<FileDialogRequest> file_requests;
    std::vector<LabelSelectorValues> label_selector_requests;
    std::vector<LabelIdValues> label_id_requests;
    std::vector<FrameNumberRequest> frame_number_requests;
    std::vector<long long> progress_updates;
    int wait_cursor_depth = 0;
    int wait_cursor_shown = 0;  // times the wait cursor was turned on
    int progress_started = 0;
    int progress_live = 0;            // progress indicators not yet removed
    int messages_under_progress = 0;  // messages and questions shown while one was up
    bool panel_topmost = false;
    cv::Point panel_position{-1, -1};
    std::atomic<int> serve_calls{0};

    void hold_key(int key_code);
    void release_key(int key_code);

    // From now on the calling thread is the UI thread: messages, questions, label dialogs and
    // the wait cursor asked for on another thread wait until this thread serves its pending
    // UI work, as the desktop toolkit makes them wait. Call before the view worker starts.
    void make_this_the_ui_thread();

    void message_box(const std::string& text) override;
    bool ask_ok_cancel(const std::string& text) override;
    void show_text(const std::string& caption, const std::string& text) override;
    std::optional<std::string> pick_open_file(const FileDialogRequest& request) override;
    std::optional<std::string> pick_save_file(const FileDialogRequest& request) override;
    std::optional<std::string> pick_folder(const std::string& title,
                                           const std::string& initial_folder) override;
    bool run_label_selector(LabelSelectorValues& values) override;
    bool run_label_id_editor(LabelIdValues& values) override;
    std::optional<int> ask_frame_number(const FrameNumberRequest& request) override;
    void set_wait_cursor(bool on) override;
    std::unique_ptr<Progress> begin_progress(const std::string& text, long long total,
                                             bool cancellable) override;
    bool is_key_held(int key_code) const override;
    void serve_pending_ui_work() override;
    ImageWindow& image_window() override { return window; }
    void set_panel_topmost(bool topmost) override { panel_topmost = topmost; }
    cv::Point panel_top_right() const override { return {400, 100}; }
    void move_panel(int x, int y) override { panel_position = {x, y}; }

    // The last message shown, or empty text.
    std::string last_message() const;

    ScriptedImageWindow window;

  private:
    // Runs `call` on the UI thread, waiting for it when asked from another thread.
    void on_ui_thread(const std::function<void()>& call);

    mutable std::mutex mutex_;
    std::set<int> held_keys_;

    std::atomic<std::thread::id> ui_thread_{};
    std::mutex ui_calls_mutex_;
    std::deque<std::function<void()>> ui_calls_;
};

}  // namespace velmora::testing
