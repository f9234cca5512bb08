#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core/types.hpp>

#include "platform/image_window.h"

namespace velmora {

// A file dialog: the initial folder and a filter in the form
// "Description|*.a;*.b|All Files (*.*)|*.*|".
struct FileDialogRequest {
    std::string title;
    std::string initial_folder;
    std::string initial_name;
    std::string filter;
};

// What the label selector shows and returns.
struct LabelSelectorValues {
    std::vector<std::string> labels;  // offered, in order
    std::string text;                 // initial text; the chosen label on OK
    bool auto_id = true;              // "Enable Auto ID"
};

// What the label / ID editor shows and returns.
struct LabelIdValues {
    std::string label;
    int id = -1;
    bool difficult = false;
};

// What the question for a frame number shows: the prompt, the frames it takes (first..last)
// and the one it starts with.
struct FrameNumberRequest {
    std::string prompt;
    int first = 0;
    int last = 0;
    int initial = 0;
};

// Progress of a long piece of work run on the UI thread; each update keeps the window
// responsive. Destroying it removes the indicator.
class Progress {
  public:
    virtual ~Progress() = default;
    // Reports `done` of the total; returns false once the user asked to cancel.
    virtual bool update(long long done) = 0;
};

// Everything the desktop and the OS give the core: messages, pickers, dialogs, cursor,
// key states, the image window. Methods are called on the UI thread unless noted.
class Platform {
  public:
    virtual ~Platform() = default;

    // Modal message with an OK button, titled "Velmora". Callable from the view worker.
    virtual void message_box(const std::string& text) = 0;
    // OK / Cancel question titled "Velmora"; true for OK.
    virtual bool ask_ok_cancel(const std::string& text) = 0;
    // A modal box with a caption and a multi-line text (help, about).
    virtual void show_text(const std::string& caption, const std::string& text) = 0;

    // Pickers return no value when the user cancels.
    virtual std::optional<std::string> pick_open_file(const FileDialogRequest& request) = 0;
    // Asks before overwriting an existing file.
    virtual std::optional<std::string> pick_save_file(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> pick_folder(const std::string& title,
                                                   const std::string& initial_folder) = 0;

    // The label dialogs; true for OK. Callable from the view worker: they run on the UI
    // thread while the caller waits.
    virtual bool run_label_selector(LabelSelectorValues& values) = 0;
    virtual bool run_label_id_editor(LabelIdValues& values) = 0;
    // A modal question for a frame number; none when the user cancels.
    virtual std::optional<int> ask_frame_number(const FrameNumberRequest& request) = 0;

    virtual void set_wait_cursor(bool on) = 0;
    // A progress indicator for work with `total` steps (0 or less when the amount is not known:
    // the indicator then only shows that work goes on); `cancellable` adds a Cancel button.
    virtual std::unique_ptr<Progress> begin_progress(const std::string& text, long long total,
                                                     bool cancellable) = 0;

    // Whether the key with this code (Windows virtual-key numbers, 16 Shift, 17 Ctrl,
    // 'A'..'Z') is held now. Callable from any thread.
    virtual bool is_key_held(int key_code) const = 0;

    // Delivers the UI thread's pending events (used while waiting for the view worker).
    virtual void serve_pending_ui_work() = 0;

    virtual ImageWindow& image_window() = 0;
    // Keeps the panel above other windows (used while the image window is maximized).
    virtual void set_panel_topmost(bool topmost) = 0;
    // Screen position of the panel's top-right corner, where the image window is placed.
    virtual cv::Point panel_top_right() const = 0;
    // Moves the panel's top-left corner to this screen position without resizing it.
    virtual void move_panel(int x, int y) = 0;
};

}  // namespace velmora
