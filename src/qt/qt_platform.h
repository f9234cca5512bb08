#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "image_window_widget.h"
#include "platform/platform.h"
#include "progress_gate.h"

class QDialog;

namespace velmora::qt {

// The Platform on Qt widgets. Calls from the view worker that need a widget run on the
// UI thread while the worker waits.
class QtPlatform : public QObject, public Platform {
    Q_OBJECT
  public:
    explicit QtPlatform(QDialog* panel);
    ~QtPlatform() override;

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
    ImageWindow& image_window() override { return *image_window_; }
    void set_panel_topmost(bool topmost) override;
    cv::Point panel_top_right() const override;
    void move_panel(int x, int y) override;

    QtImageWindow& qt_image_window() { return *image_window_; }

    // Answers the file and folder pickers instead of the desktop's dialogs (tests drive the
    // real panel with it). The folder picker passes its title and initial folder; no value
    // counts as Cancel. An empty function brings the dialogs back.
    using PickerAnswer = std::function<std::optional<std::string>(const FileDialogRequest&)>;
    void answer_pickers_with(PickerAnswer answer) { picker_answer_ = std::move(answer); }

  protected:
    // Follows key presses and releases of the whole application for is_key_held.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Shows a dialog the user must answer, on the UI thread, with progress boxes out of its way.
    void run_dialog(const std::function<void()>& dialog);
    // After a dialog: the keys held are those the desktop says are held now.
    void forget_keys_released_meanwhile();

    QDialog* panel_;
    std::unique_ptr<QtImageWindow> image_window_;
    mutable std::mutex keys_mutex_;
    std::set<int> held_keys_;
    PickerAnswer picker_answer_;
    ProgressGate progress_gate_;
};

// Turns a filter "Description|*.a;*.b|All Files (*.*)|*.*|" into Qt's "Description (*.a *.b);;...".
QString qt_filter(const std::string& filter);

}  // namespace velmora::qt
