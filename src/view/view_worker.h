#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "view/pointer_event_handler.h"
#include "view/read_ahead.h"
#include "view/view_event.h"

namespace velmora {

struct ViewSession;

// The background thread that does everything the image window triggers: it loads and shows
// the frame the slider asks for, runs the tracking pass of Next & Predict and hands pointer
// events to the pointer handler, in that priority; with nothing of that to do it reads frames
// ahead into the frame cache, one a round. The UI thread only posts requests into
// single-entry slots, so bursts of input collapse instead of queueing.
class ViewWorker {
  public:
    // How long the worker waits for work when it has none; a posted request wakes it at once.
    static constexpr std::chrono::milliseconds kIdleWait{10};

    explicit ViewWorker(ViewSession& ws);
    ~ViewWorker();
    ViewWorker(const ViewWorker&) = delete;
    ViewWorker& operator=(const ViewWorker&) = delete;

    // Stops a running worker, then starts the loop on a new thread.
    void start_worker();
    // Asks the loop to end and serves the UI thread's pending work until it has, then joins
    // the thread: afterwards no thread but the caller's uses the workspace.
    void stop_worker();
    bool running() const { return thread_.joinable(); }

    // Asks for frame `frame` to be loaded and shown; replaces a request not yet taken.
    void post_display(int frame);
    // Asks for a tracking pass.
    void post_predict();
    // Forgets the requests and the queued pointer events (used when media is closed).
    void clear_requests();
    bool display_pending() const;

    // The pointer callback of the image window, on the UI thread: queues the event (unless
    // the worker is busy with something that makes it meaningless), keeps the panel over a
    // maximized image window and gives the frame slider the keyboard focus.
    void on_pointer(int kind, int x, int y, int flags);

    // One round of the loop: serves the tracking request, else the display request, else the
    // oldest pointer event (a movement only when nothing else is queued). False when there was
    // nothing to do. The worker thread runs it; tests may run it on their own thread while
    // the worker is stopped.
    bool serve_next_request();
    // What the loop does each time round: serves the next request or, when none waits, reads
    // one frame ahead. False when there was nothing to do. Tests may run it on their own thread
    // while the worker is stopped.
    bool work_once();

    // Held by the pointer handler for each event and by the frame loading while it replaces
    // the current image; code on the UI thread must only try-lock it.
    std::recursive_mutex& view_lock() { return view_lock_; }

    // The receiver of pointer events; none drops them. Set while the worker is stopped.
    void set_pointer_handler(PointerEventHandler* handler) { pointer_handler_ = handler; }
    // The tracking pass run for each tracking request; none ignores them. Set while the
    // worker is stopped.
    void set_tracking_pass(std::function<void()> pass) { tracking_pass_ = std::move(pass); }

  private:
    void loop();
    bool take_predict_request();
    int take_display_request();
    std::optional<ViewEvent> take_event();
    void hand_to_pointer_handler(const ViewEvent& event);
    // A guard that makes pointer events meaningless is set.
    bool pointer_events_blocked() const;
    void wake();
    void wait_for_work();

    ViewSession& ws_;

    std::atomic<bool> run_{false};
    std::atomic<bool> alive_{false};
    std::thread thread_;

    std::recursive_mutex tracking_request_lock_;
    bool predict_request_ = false;

    mutable std::recursive_mutex display_request_lock_;
    int display_request_ = -1;

    std::recursive_mutex event_queue_lock_;
    std::deque<ViewEvent> event_queue_;
    std::optional<ViewEvent> pending_move_;

    std::recursive_mutex view_lock_;

    // Wakes the idle worker when something is posted; used for nothing else.
    std::mutex wake_mutex_;
    std::condition_variable wake_signal_;
    bool wake_pending_ = false;

    // Tells a stopping UI thread that the loop has ended.
    std::mutex stop_mutex_;
    std::condition_variable loop_ended_;

    std::atomic<PointerEventHandler*> pointer_handler_{nullptr};
    std::function<void()> tracking_pass_;

    ReadAhead read_ahead_;
    std::chrono::steady_clock::time_point last_request_served_;
};

}  // namespace velmora
