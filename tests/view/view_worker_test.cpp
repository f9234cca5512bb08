#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/control_id.h"
#include "platform/key_codes.h"
#include "support/workspace_fixture.h"
#include "view/image_window_setup.h"
#include "view/view_worker.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// Stands for the editor's pointer handling: records the events it is handed.
class RecordingHandler : public PointerEventHandler {
  public:
    void handle_pointer(const ViewEvent& event) override {
        // Events may be delivered on the worker's thread while the test reads them, so access goes
        // through the mutex and readers receive copies.
        std::lock_guard lock(mutex_);
        events_.push_back(event);
    }
    std::vector<int> kinds() const {
        std::lock_guard lock(mutex_);
        std::vector<int> kinds;
        for (const ViewEvent& event : events_)
            kinds.push_back(event.kind);
        return kinds;
    }
    std::vector<ViewEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<ViewEvent> events_;
};

// Waits (up to a generous bound) until `done` holds.
template <typename Condition>
bool eventually(Condition done) {
    // At most 500 pauses of 10 ms, about five seconds. The condition is evaluated once more for
    // the result, so it should stay true once it has become true.
    for (int i = 0; i < 500 && !done(); ++i)
        std::this_thread::sleep_for(10ms);
    return done();
}

class ViewWorkerTest : public testing::WorkspaceFixture {
  protected:
    ViewWorkerTest() { ws.worker.set_pointer_handler(&handler); }

    // An image window for pointer events, without media.
    void show_window() {
        platform.window.create("view", 64, 48);
        // Connects the window's pointer events to the workspace; the window alone would not
        // deliver them to the worker.
        attach_image_window(ws);
    }

    // A video opened with the worker stopped; the test serves its requests.
    void open_clip() {
        open_video_at(make_video("clip.avi", 8));
        ASSERT_TRUE(ws.media.open);
        // Opening a video starts the worker. It is stopped before the test serves requests itself,
        // otherwise two threads would compete for them.
        ws.worker.stop_worker();
        // Installed after opening, so the frame drawn by the opening itself is not in the list.
        platform.window.on_show = [this](const cv::Mat&) {
            shown.push_back(ws.media.current_frame);
        };
    }

    void send(int kind, int x = 5, int y = 6, int flags = 0) {
        platform.window.send_pointer(kind, x, y, flags);
    }

    RecordingHandler handler;
    std::vector<int> shown;  // frames shown, in order
};

TEST_F(ViewWorkerTest, MovementsCollapseAndAPressDiscardsThePendingOne) {
    show_window();
    for (int i = 0; i < 10; ++i)
        send(pointer::kMove, i, i);
    // The press removes the movement still waiting, so the handler sees the press alone.
    send(pointer::kLeftDown, 20, 21);
    serve_all();
    EXPECT_EQ(handler.kinds(), std::vector<int>{pointer::kLeftDown});

    for (int i = 0; i < 5; ++i)
        send(pointer::kMove, i, 2 * i);
    // A button release discards the waiting movement just as a press does. Of the two movements
    // after it, only the later one survives, with x = 32.
    send(pointer::kLeftUp);
    send(pointer::kMove, 30, 31);
    send(pointer::kMove, 32, 33);
    serve_all();
    const std::vector<ViewEvent> events = handler.events();
    // The handler keeps its record for the whole test, so the press from the first part is still
    // at the front.
    ASSERT_EQ(handler.kinds(),
              (std::vector<int>{pointer::kLeftDown, pointer::kLeftUp, pointer::kMove}));
    EXPECT_EQ(events[2].x, 32);
    EXPECT_EQ(events[2].y, 33);
    EXPECT_EQ(ws.view.last_pointer, cv::Point(32, 33));
}

TEST_F(ViewWorkerTest, EventsCarryKeysAndFrameAndUnusedKindsAreDropped) {
    show_window();
    ws.media.current_frame = 7;
    platform.hold_key('W');  // the configured ctrl hotkey
    send(pointer::kRightDown, 1, 2, 2);
    // The key is up again before anything is served, yet the event must report it: modifiers are
    // captured when the event arrives, not when the worker takes it.
    platform.release_key('W');
    platform.hold_key(keys::kShift);
    send(pointer::kWheel, 3, 4, 120 << 16);
    platform.release_key(keys::kShift);
    platform.hold_key(keys::kControl);
    platform.hold_key('S');  // the configured shift hotkey
    send(pointer::kLeftDoubleClick);
    for (int unused : {3, 6, 8, 11})
        send(unused);  // middle button, right double-click, ...
    serve_all();

    const std::vector<ViewEvent> events = handler.events();
    // Three events for seven sent: the four unused kinds never reach the handler.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, pointer::kRightDown);
    EXPECT_EQ(events[0].x, 1);
    EXPECT_EQ(events[0].y, 2);
    EXPECT_EQ(events[0].flags, 2);
    EXPECT_TRUE(events[0].ctrl);
    EXPECT_FALSE(events[0].shift);
    // The event carries the frame that was current when the pointer was used.
    EXPECT_EQ(events[0].frame, 7);
    EXPECT_EQ(events[1].flags, 120 << 16);
    EXPECT_FALSE(events[1].ctrl);
    EXPECT_TRUE(events[1].shift);
    EXPECT_TRUE(events[2].ctrl);
    EXPECT_TRUE(events[2].shift);
}

struct Guard {
    const char* name;
    std::atomic<bool> BusyState::*flag;
};

class ViewWorkerGuardTest : public ViewWorkerTest, public ::testing::WithParamInterface<Guard> {};

// A busy flag drops pointer events, whether it was set when the event arrived or only when
// the worker takes it.
TEST_P(ViewWorkerGuardTest, DropsPointerEventsWhileSet) {
    show_window();
    std::atomic<bool>& flag = ws.busy.*GetParam().flag;
    flag = true;  // when the event arrives
    send(pointer::kLeftDown);
    flag = false;
    serve_all();
    EXPECT_TRUE(handler.kinds().empty());

    send(pointer::kLeftUp);
    flag = true;  // when the worker takes it
    serve_all();
    EXPECT_TRUE(handler.kinds().empty());

    flag = false;
    send(pointer::kRightDown);
    serve_all();
    EXPECT_EQ(handler.kinds(), std::vector<int>{pointer::kRightDown});
}

INSTANTIATE_TEST_SUITE_P(Flags, ViewWorkerGuardTest,
                         ::testing::Values(Guard{"Displaying", &BusyState::displaying},
                                           Guard{"LabelDialog", &BusyState::label_dialog_open},
                                           Guard{"Tracking", &BusyState::tracking_busy},
                                           Guard{"GroundTruthCommand", &BusyState::busy_gt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewWorkerTest, EventsOfAWindowThatIsGoneAreDropped) {
    show_window();
    send(pointer::kLeftDown);
    // The event was accepted while the window existed; the loss is noticed when the worker comes
    // to serve it.
    platform.window.user_closes();
    serve_all();
    EXPECT_TRUE(handler.kinds().empty());
    EXPECT_FALSE(ws.media.window_found);
}

TEST_F(ViewWorkerTest, FastSliderMovesLoadOnlyTheNewestFrame) {
    open_clip();
    ws.worker.post_display(3);
    // Replaces the hook set by open_clip. While frame 3 is being drawn, 4 and 5 are requested; the
    // newer request takes the place of the older, so the list is 3, 5 and frame 4 is never loaded.
    platform.window.on_show = [this](const cv::Mat&) {
        shown.push_back(ws.media.current_frame);
        if (ws.media.current_frame == 3) {
            ws.worker.post_display(4);
            ws.worker.post_display(5);
        }
    };
    serve_all();
    EXPECT_EQ(shown, (std::vector<int>{3, 5}));
    EXPECT_EQ(ws.panel.text(kFrameNumber), "5");
}

TEST_F(ViewWorkerTest, ATrackingRequestIsServedBeforeADisplayRequest) {
    open_clip();
    std::vector<std::string> order;
    ws.worker.set_tracking_pass(
        [&] { order.push_back("track at " + std::to_string(ws.media.current_frame)); });
    platform.window.on_show = [&](const cv::Mat&) {
        order.push_back("show " + std::to_string(ws.media.current_frame));
    };
    ws.worker.post_display(2);
    // Posted after the display request but served first. The pass therefore still sees frame 0,
    // and frame 2 is shown afterwards.
    ws.worker.post_predict();
    send(pointer::kLeftDown);
    serve_all();
    EXPECT_EQ(order, (std::vector<std::string>{"track at 0", "show 2"}));
    // The press arrived while the display request was pending.
    EXPECT_TRUE(handler.kinds().empty());
}

TEST_F(ViewWorkerTest, APressWhileAFrameIsDisplayedIsDropped) {
    open_clip();
    platform.window.on_show = [this](const cv::Mat&) {
        if (ws.busy.displaying) send(pointer::kLeftDown, 10, 10);
    };
    ws.worker.post_display(1);
    serve_all();
    EXPECT_EQ(ws.media.current_frame, 1);
    EXPECT_TRUE(handler.kinds().empty());
    EXPECT_FALSE(ws.busy.displaying);

    send(pointer::kLeftDown, 10, 10);
    serve_all();
    ASSERT_EQ(handler.kinds(), std::vector<int>{pointer::kLeftDown});
    EXPECT_EQ(handler.events()[0].frame, 1);
}

TEST_F(ViewWorkerTest, PointerEventsGiveTheSliderTheFocusAndKeepThePanelOverAMaximizedWindow) {
    open_clip();
    ws.panel.note_focus(kGtLoad);
    ws.busy.modal_open = true;
    platform.window.user_maximizes();
    send(pointer::kMove);
    EXPECT_EQ(ws.panel.focus(), kGtLoad);
    EXPECT_FALSE(platform.panel_topmost);

    ws.busy.modal_open = false;
    send(pointer::kMove);
    EXPECT_EQ(ws.panel.focus(), kFrameSlider);
    EXPECT_TRUE(platform.panel_topmost);
    EXPECT_TRUE(ws.view.panel_topmost);

    platform.window.restore();
    send(pointer::kMove);
    EXPECT_FALSE(platform.panel_topmost);
    EXPECT_FALSE(ws.view.panel_topmost);
}

TEST_F(ViewWorkerTest, ResettingForgetsRequestsAndQueuedEvents) {
    show_window();
    bool tracked = false;
    ws.worker.set_tracking_pass([&] { tracked = true; });
    send(pointer::kLeftDown);
    send(pointer::kMove);
    ws.worker.post_display(2);
    ws.worker.post_predict();
    // Both requests and both queued events are dropped. Serving then returns false for having
    // found nothing, and neither the tracking pass nor the handler is called.
    ws.worker.clear_requests();
    EXPECT_FALSE(ws.worker.display_pending());
    EXPECT_FALSE(ws.worker.serve_next_request());
    EXPECT_FALSE(tracked);
    EXPECT_TRUE(handler.kinds().empty());
}

TEST_F(ViewWorkerTest, TheThreadServesSliderRequestsUntilStopped) {
    open_video_at(make_video("clip.avi", 8));
    ASSERT_TRUE(ws.worker.running());
    ws.worker.post_display(6);
    // The worker's thread serves the request in its own time, so the test has to wait for the
    // result.
    EXPECT_TRUE(eventually([&] { return ws.panel.text(kFrameNumber) == "6"; }));
    EXPECT_EQ(platform.window.title(), "clip.avi (00000006)");
    ws.worker.stop_worker();
    EXPECT_FALSE(ws.worker.running());
}

// The worker may wait for the UI thread (a message box, a label dialog): stopping it must
// keep serving the UI thread until the worker has left its loop.
TEST_F(ViewWorkerTest, StoppingServesTheUiThreadWhileTheWorkerWaitsForIt) {
    class WaitingForUiHandler : public PointerEventHandler {
      public:
        explicit WaitingForUiHandler(testing::ScriptedPlatform& platform) : platform_(platform) {}
        void handle_pointer(const ViewEvent&) override {
            entered = true;
            // Holds the worker inside the handler until the platform has been served. The bounded
            // wait turns a stop that never serves the UI thread into a failed check instead of a
            // hang.
            served = eventually([&] { return platform_.serve_calls > 0; });
        }
        std::atomic<bool> entered{false};
        std::atomic<bool> served{false};

      private:
        testing::ScriptedPlatform& platform_;
    } waiting(platform);
    ws.worker.set_pointer_handler(&waiting);
    show_window();
    ws.worker.start_worker();
    send(pointer::kLeftDown);
    // Stopping begins only when the worker is known to be inside the handler; otherwise it might
    // leave its loop without ever having waited.
    ASSERT_TRUE(eventually([&] { return waiting.entered.load(); }));
    ws.worker.stop_worker();
    EXPECT_TRUE(waiting.served);
    EXPECT_FALSE(ws.worker.running());
}

}  // namespace
}  // namespace velmora
