#include "support/scripted_platform.h"

#include <future>

namespace velmora::testing {

namespace {

// An empty queue and a queued `nullopt` give the same result, so a test can script a Cancel
// between two real answers.
template <typename T>
std::optional<T> take(std::deque<std::optional<T>>& answers) {
    if (answers.empty()) return std::nullopt;
    std::optional<T> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

// Counts itself in `progress_live` while it exists, which is how messages shown under a progress
// indicator are detected. It keeps a reference, so the platform must outlive it.
class ScriptedProgress : public Progress {
  public:
    explicit ScriptedProgress(ScriptedPlatform& platform) : platform_(platform) {
        ++platform_.progress_live;
    }
    ~ScriptedProgress() override { --platform_.progress_live; }
    bool update(long long done) override {
        // Recorded before the hook runs, so the hook already finds this update in the list.
        platform_.progress_updates.push_back(done);
        if (platform_.on_progress_update) platform_.on_progress_update();
        const int count = static_cast<int>(platform_.progress_updates.size());
        // With a limit of 3, updates 1 and 2 return true, and the third and later ones false. The
        // limit is read after the hook, so a hook can still cancel the current update.
        return platform_.cancel_progress_at_update == 0 ||
               count < platform_.cancel_progress_at_update;
    }

  private:
    ScriptedPlatform& platform_;
};

}  // namespace

// Opening again resets the state and title, but the position, pointer handler, last frame and
// counters carry over from the earlier window.
void ScriptedImageWindow::create(const std::string& name, int width, int height) {
    std::lock_guard lock(mutex_);
    exists_ = true;
    maximized_ = false;
    name_ = name;
    title_ = name;
    size_ = {width, height};
    ++created_count_;
}

void ScriptedImageWindow::destroy() {
    std::lock_guard lock(mutex_);
    exists_ = false;
    maximized_ = false;
}

bool ScriptedImageWindow::exists() const {
    std::lock_guard lock(mutex_);
    return exists_;
}

void ScriptedImageWindow::set_title(const std::string& title) {
    std::lock_guard lock(mutex_);
    title_ = title;
}

std::string ScriptedImageWindow::title() const {
    std::lock_guard lock(mutex_);
    return title_;
}

void ScriptedImageWindow::move_to(int x, int y) {
    std::lock_guard lock(mutex_);
    position_ = {x, y};
}

bool ScriptedImageWindow::is_maximized() const {
    std::lock_guard lock(mutex_);
    // `user_closes` leaves `maximized_` as it was, so the existence check is what makes a closed
    // window report false.
    return exists_ && maximized_;
}

void ScriptedImageWindow::restore() {
    std::lock_guard lock(mutex_);
    maximized_ = false;
}

void ScriptedImageWindow::show_behind_panel() {}

void ScriptedImageWindow::show(const cv::Mat& image) {
    {
        std::lock_guard lock(mutex_);
        // Copying a `cv::Mat` shares its pixels; the clone keeps the record intact when the caller
        // reuses its buffer.
        last_shown_ = image.clone();
        ++shown_count_;
    }
    // Called after the lock is released: the mutex is not recursive, and a hook that asks for
    // `last_shown()` would otherwise block on it.
    if (on_show) on_show(image);
}

void ScriptedImageWindow::set_pointer_handler(PointerHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void ScriptedImageWindow::user_closes() {
    std::lock_guard lock(mutex_);
    exists_ = false;
}

void ScriptedImageWindow::user_maximizes() {
    std::lock_guard lock(mutex_);
    maximized_ = true;
}

void ScriptedImageWindow::send_pointer(int kind, int x, int y, int flags) {
    // The handler is copied under the lock and called outside it, so it can use the window or even
    // install another handler.
    PointerHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (handler) handler(kind, x, y, flags);
}

std::string ScriptedImageWindow::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

cv::Size ScriptedImageWindow::size() const {
    std::lock_guard lock(mutex_);
    return size_;
}

cv::Point ScriptedImageWindow::position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

cv::Mat ScriptedImageWindow::last_shown() const {
    std::lock_guard lock(mutex_);
    // The result shares pixels with the record, but `show` swaps in a new clone rather than
    // writing into the old one, so a later frame does not alter it.
    return last_shown_;
}

int ScriptedImageWindow::shown_count() const {
    std::lock_guard lock(mutex_);
    return shown_count_;
}

int ScriptedImageWindow::created_count() const {
    std::lock_guard lock(mutex_);
    return created_count_;
}

void ScriptedPlatform::hold_key(int key_code) {
    std::lock_guard lock(mutex_);
    held_keys_.insert(key_code);
}

void ScriptedPlatform::release_key(int key_code) {
    std::lock_guard lock(mutex_);
    held_keys_.erase(key_code);
}

void ScriptedPlatform::make_this_the_ui_thread() {
    ui_thread_ = std::this_thread::get_id();
}

void ScriptedPlatform::on_ui_thread(const std::function<void()>& call) {
    const std::thread::id ui = ui_thread_;
    // A default id means that no UI thread was named; the call then runs directly on whichever
    // thread asked.
    if (ui == std::thread::id() || ui == std::this_thread::get_id()) {
        call();
        return;
    }
    std::promise<void> served;
    std::future<void> done = served.get_future();
    {
        std::lock_guard lock(ui_calls_mutex_);
        // The captures are references into this stack frame, which is why the function has to wait
        // below until the call was served.
        ui_calls_.push_back([&] {
            call();
            served.set_value();
        });
    }
    // The UI thread must keep serving while workers run: if it joined a worker that waits here,
    // neither would go on.
    done.wait();
}

void ScriptedPlatform::message_box(const std::string& text) {
    on_ui_thread([&] {
        // Comes before the lock, so the hook can call `last_message()`, which still returns the
        // previous message at this point.
        if (on_modal) on_modal();
        std::lock_guard lock(mutex_);
        messages.push_back(text);
        if (progress_live > 0) ++messages_under_progress;
    });
}

bool ScriptedPlatform::ask_ok_cancel(const std::string& text) {
    bool answer = false;
    on_ui_thread([&] {
        if (on_modal) on_modal();
        std::lock_guard lock(mutex_);
        questions.push_back(text);
        if (progress_live > 0) ++messages_under_progress;
        // Leaves just the lambda; `answer` stays false, which means Cancel.
        if (ok_cancel_answers.empty()) return;
        answer = ok_cancel_answers.front();
        ok_cancel_answers.pop_front();
    });
    return answer;
}

// Runs on the calling thread without a lock, as the pickers below do, so calls to these and reads
// of their records must not overlap between threads.
void ScriptedPlatform::show_text(const std::string& caption, const std::string& text) {
    if (on_modal) on_modal();
    texts.emplace_back(caption, text);
}

std::optional<std::string> ScriptedPlatform::pick_open_file(const FileDialogRequest& request) {
    if (on_modal) on_modal();
    file_requests.push_back(request);
    return take(open_file_answers);
}

std::optional<std::string> ScriptedPlatform::pick_save_file(const FileDialogRequest& request) {
    if (on_modal) on_modal();
    file_requests.push_back(request);
    return take(save_file_answers);
}

std::optional<std::string> ScriptedPlatform::pick_folder(const std::string& title,
                                                         const std::string& initial_folder) {
    if (on_modal) on_modal();
    file_requests.push_back({title, initial_folder, "", ""});
    return take(folder_answers);
}

bool ScriptedPlatform::run_label_selector(LabelSelectorValues& values) {
    bool ok = false;
    on_ui_thread([&] {
        std::lock_guard lock(mutex_);
        // Stored before the answer is applied, so the record shows the values the dialog was
        // opened with.
        label_selector_requests.push_back(values);
        std::optional<LabelSelectorValues> answer = take(label_selector_answers);
        if (!answer) return;
        // Just these two fields are taken from the answer, unlike the label id editor, which
        // replaces the whole struct. On Cancel the caller's values stay untouched.
        values.text = answer->text;
        values.auto_id = answer->auto_id;
        ok = true;
    });
    return ok;
}

bool ScriptedPlatform::run_label_id_editor(LabelIdValues& values) {
    bool ok = false;
    on_ui_thread([&] {
        std::lock_guard lock(mutex_);
        label_id_requests.push_back(values);
        std::optional<LabelIdValues> answer = take(label_id_answers);
        if (!answer) return;
        values = *answer;
        ok = true;
    });
    return ok;
}

std::optional<int> ScriptedPlatform::ask_frame_number(const FrameNumberRequest& request) {
    if (on_modal) on_modal();
    frame_number_requests.push_back(request);
    return take(frame_number_answers);
}

void ScriptedPlatform::set_wait_cursor(bool on) {
    on_ui_thread([&] {
        // Nested requests add up: on, on, off leaves a depth of 1, and balanced calls bring it
        // back to 0.
        wait_cursor_depth += on ? 1 : -1;
        if (on) ++wait_cursor_shown;
    });
}

std::unique_ptr<Progress> ScriptedPlatform::begin_progress(const std::string&, long long, bool) {
    ++progress_started;
    return std::make_unique<ScriptedProgress>(*this);
}

bool ScriptedPlatform::is_key_held(int key_code) const {
    std::lock_guard lock(mutex_);
    return held_keys_.count(key_code) != 0;
}

void ScriptedPlatform::serve_pending_ui_work() {
    ++serve_calls;
    // A running thread never equals the default id, so this also returns when no UI thread was
    // named. The call was counted above in either case.
    if (ui_thread_ != std::this_thread::get_id()) return;
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(ui_calls_mutex_);
            if (ui_calls_.empty()) return;
            // Taken out and unlocked before it runs, so other threads can queue more work
            // meanwhile; the loop goes on until the queue is empty.
            call = std::move(ui_calls_.front());
            ui_calls_.pop_front();
        }
        call();
    }
}

std::string ScriptedPlatform::last_message() const {
    std::lock_guard lock(mutex_);
    return messages.empty() ? std::string() : messages.back();
}

}  // namespace velmora::testing
