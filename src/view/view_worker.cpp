#include "view/view_worker.h"

#include "platform/control_id.h"
#include "platform/key_codes.h"
#include "view/frame_navigation.h"
#include "view/panel_topmost.h"
#include "view/view_session.h"

namespace velmora {

namespace {

// Presses, releases, the left double-click and the vertical wheel; every other kind but the
// movement (middle button, right double-click, horizontal wheel) is not used.
bool is_queued_kind(int kind) {
    switch (kind) {
        case pointer::kLeftDown:
        case pointer::kRightDown:
        case pointer::kLeftUp:
        case pointer::kRightUp:
        case pointer::kLeftDoubleClick:
        case pointer::kWheel:
            return true;
        default:
            return false;
    }
}

}  // namespace

ViewWorker::ViewWorker(ViewSession& ws) : ws_(ws) {}

ViewWorker::~ViewWorker() {
    stop_worker();
}

void ViewWorker::start_worker() {
    stop_worker();
    read_ahead_.reset();
    last_request_served_ = std::chrono::steady_clock::now();
    run_ = true;
    alive_ = true;
    thread_ = std::thread([this] { loop(); });
}

void ViewWorker::stop_worker() {
    if (!thread_.joinable()) return;
    run_ = false;
    wake();
    // The worker may be waiting for the UI thread (a message box, a label dialog), so the
    // UI thread keeps serving its pending work until the loop has ended.
    for (;;) {
        {
            // The inner scope frees stop_mutex_ before UI work is served, since the loop needs it
            // to report its end.
            std::unique_lock lock(stop_mutex_);
            if (loop_ended_.wait_for(lock, kIdleWait, [this] { return !alive_; })) break;
        }
        ws_.platform.serve_pending_ui_work();
    }
    thread_.join();
}

void ViewWorker::post_display(int frame) {
    {
        std::lock_guard lock(display_request_lock_);
        display_request_ = frame;
    }
    wake();
}

void ViewWorker::post_predict() {
    {
        std::lock_guard lock(tracking_request_lock_);
        predict_request_ = true;
    }
    wake();
}

void ViewWorker::clear_requests() {
    {
        std::lock_guard lock(tracking_request_lock_);
        predict_request_ = false;
    }
    {
        std::lock_guard lock(display_request_lock_);
        display_request_ = -1;
    }
    std::lock_guard lock(event_queue_lock_);
    event_queue_.clear();
    pending_move_.reset();
}

bool ViewWorker::display_pending() const {
    std::lock_guard lock(display_request_lock_);
    return display_request_ >= 0;
}

bool ViewWorker::pointer_events_blocked() const {
    return ws_.busy.displaying || display_pending() || ws_.busy.label_dialog_open ||
           ws_.busy.tracking_busy || ws_.busy.busy_gt;
}

void ViewWorker::on_pointer(int kind, int x, int y, int flags) {
    const Platform& platform = ws_.platform;
    ViewEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.flags = flags;
    event.ctrl =
        platform.is_key_held(keys::kControl) || platform.is_key_held(ws_.config.hotkey_ctrl);
    event.shift =
        platform.is_key_held(keys::kShift) || platform.is_key_held(ws_.config.hotkey_shift);
    event.frame = ws_.media.current_frame;

    // An event that arrives while the frame is being replaced or the worker is busy refers to
    // a picture or a state that is about to change: it is dropped, not deferred.
    if (!pointer_events_blocked()) {
        {
            std::lock_guard lock(event_queue_lock_);
            if (kind == pointer::kMove) {
                pending_move_ = event;
            } else if (is_queued_kind(kind)) {
                pending_move_.reset();
                event_queue_.push_back(event);
            }
        }
        wake();
    }

    if (ws_.busy.modal_open) return;
    apply_topmost_rule(ws_);
    if (ws_.panel.focus() != kFrameSlider) ws_.panel.set_focus(kFrameSlider);
}

bool ViewWorker::take_predict_request() {
    std::lock_guard lock(tracking_request_lock_);
    const bool requested = predict_request_;
    predict_request_ = false;
    return requested;
}

int ViewWorker::take_display_request() {
    std::lock_guard lock(display_request_lock_);
    const int frame = display_request_;
    display_request_ = -1;
    return frame;
}

std::optional<ViewEvent> ViewWorker::take_event() {
    std::lock_guard lock(event_queue_lock_);
    std::optional<ViewEvent> event;
    if (!event_queue_.empty()) {
        event = event_queue_.front();
        event_queue_.pop_front();
    } else if (pending_move_) {
        // The local event is empty here, so the swap both takes the movement and clears its slot.
        event.swap(pending_move_);
    }
    return event;
}

void ViewWorker::hand_to_pointer_handler(const ViewEvent& event) {
    // Stored before the checks, so the zoom anchor follows the pointer even when the event is then
    // dropped.
    ws_.view.last_pointer = {event.x, event.y};
    if (!ws_.platform.image_window().exists()) {
        ws_.media.window_found = false;
        return;
    }
    if (pointer_events_blocked()) return;
    std::lock_guard lock(view_lock_);
    // The handler is read once, so the test and the call use the same pointer.
    if (PointerEventHandler* handler = pointer_handler_) handler->handle_pointer(event);
}

void ViewWorker::wake() {
    {
        std::lock_guard lock(wake_mutex_);
        wake_pending_ = true;
    }
    wake_signal_.notify_one();
}

void ViewWorker::wait_for_work() {
    std::unique_lock lock(wake_mutex_);
    // A wake that came before this wait is not lost: its flag is still set, so the wait returns
    // immediately.
    wake_signal_.wait_for(lock, kIdleWait, [this] { return wake_pending_; });
    wake_pending_ = false;
}

bool ViewWorker::serve_next_request() {
    if (take_predict_request()) {
        if (tracking_pass_) tracking_pass_();
        return true;
    }
    const int frame = take_display_request();
    if (frame >= 0) {
        ws_.busy.displaying = true;
        load_frame(ws_, frame, true);
        ws_.busy.displaying = false;
        return true;
    }
    if (const std::optional<ViewEvent> event = take_event()) {
        hand_to_pointer_handler(*event);
        return true;
    }
    return false;
}

bool ViewWorker::work_once() {
    if (serve_next_request()) {
        last_request_served_ = std::chrono::steady_clock::now();
        return true;
    }
    return read_ahead_.round(ws_, std::chrono::steady_clock::now() - last_request_served_);
}

void ViewWorker::loop() {
    while (run_) {
        if (!work_once()) wait_for_work();
    }
    {
        const std::lock_guard lock(stop_mutex_);
        alive_ = false;
    }
    loop_ended_.notify_all();
}

}  // namespace velmora
