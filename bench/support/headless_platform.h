#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

#include "platform/platform.h"

namespace velmora::bench {

// An image window without a screen: it keeps the frame it is given, as the real one does,
// and lets the benchmark wait until a frame has been shown.
class HeadlessImageWindow : public ImageWindow {
  public:
    void create(const std::string& name, int, int) override;
    void destroy() override;
    bool exists() const override;
    void set_title(const std::string& title) override;
    std::string title() const override;
    void move_to(int, int) override {}
    bool is_maximized() const override { return false; }
    void restore() override {}
    void show_behind_panel() override {}
    void show(const cv::Mat& image) override;
    void set_pointer_handler(PointerHandler) override {}

    int shown_count() const;
    // Waits until more than `count` frames have been shown.
    void wait_until_shown_more_than(int count) const;

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable shown_;
    bool exists_ = false;
    std::string title_;
    cv::Mat frame_;
    int shown_count_ = 0;
};

// The platform of a benchmark run: the open pickers answer `media_path`, the save picker
// `save_path` (cancelled when empty), messages go to the error stream, the keys of `held_keys`
// are held (set before the view worker runs).
class HeadlessPlatform : public Platform {
  public:
    std::string media_path;
    std::string save_path;
    std::set<int> held_keys;
    HeadlessImageWindow window;

    void message_box(const std::string& text) override;
    bool ask_ok_cancel(const std::string&) override { return true; }
    void show_text(const std::string&, const std::string&) override {}
    std::optional<std::string> pick_open_file(const FileDialogRequest&) override {
        return media_path;
    }
    std::optional<std::string> pick_save_file(const FileDialogRequest&) override {
        if (save_path.empty()) return std::nullopt;
        return save_path;
    }
    std::optional<std::string> pick_folder(const std::string&, const std::string&) override {
        return media_path;
    }
    bool run_label_selector(LabelSelectorValues&) override { return false; }
    bool run_label_id_editor(LabelIdValues&) override { return false; }
    std::optional<int> ask_frame_number(const FrameNumberRequest&) override { return std::nullopt; }
    void set_wait_cursor(bool) override {}
    std::unique_ptr<Progress> begin_progress(const std::string&, long long, bool) override;
    bool is_key_held(int key_code) const override { return held_keys.count(key_code) != 0; }
    void serve_pending_ui_work() override {}
    ImageWindow& image_window() override { return window; }
    void set_panel_topmost(bool) override {}
    cv::Point panel_top_right() const override { return {0, 0}; }
    void move_panel(int, int) override {}
};

}  // namespace velmora::bench
