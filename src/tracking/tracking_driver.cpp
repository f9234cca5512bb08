#include "tracking/tracking_driver.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "annotation/trajectory_edits.h"
#include "platform/busy_state.h"
#include "platform/control_id.h"
#include "platform/message_box.h"
#include "platform/status_line.h"
#include "tracking/tracked_box.h"
#include "tracking/tracker_factory.h"
#include "tracking/tracker_pool.h"
#include "view/frame_drawing.h"
#include "view/frame_navigation.h"
#include "view/view_session.h"

namespace velmora {

namespace {

constexpr int kSlots = TrackerPool::kSlots;

constexpr const char* kNothingToTrack =
    "Nothing to track on this frame: draw boxes, or double-click a box to select its trajectory.";

// What a pass carried to the next frame: boxes appended there, of which `lost` are unchanged
// copies of boxes whose trackers lost their objects.
struct CarriedBoxes {
    int carried = 0;
    int lost = 0;
};

// "Tracked 3 boxes to frame 12, 1 lost".
std::string tracked_text(const CarriedBoxes& boxes, int frame) {
    std::string text =
        "Tracked " + counted(boxes.carried, "box", "boxes") + " to frame " + std::to_string(frame);
    if (boxes.lost > 0) text += ", " + std::to_string(boxes.lost) + " lost";
    return text;
}

class WaitCursor {
  public:
    explicit WaitCursor(Platform& platform) : platform_(platform) {
        platform_.set_wait_cursor(true);
    }
    ~WaitCursor() { platform_.set_wait_cursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    Platform& platform_;
};

bool pass_refused(const ViewSession& ws) {
    const MediaSession& media = ws.media;
    return !media.open || media.current_frame >= media.frame_count - 1 ||
           !ws.document.sequence().contains(media.current_frame + 1) || ws.busy.any();
}

// The boxes of `frame` to track, in box order: the members of the selected trajectories
// covering it, or else the new boxes.
std::vector<int> boxes_to_track(const ViewSession& ws, int frame) {
    if (ws.document.selection().any_active(frame)) {
        return ws.document.selection().member_boxes(ws.document.sequence(), frame);
    }
    std::vector<int> chosen;
    const FrameGt& gt = ws.document.sequence()[frame];
    for (int i = 0; i < gt.count(); ++i) {
        if (gt.box(i).is_new) chosen.push_back(i);
    }
    return chosen;
}

cv::Rect2f rect_of(const GtBox& box) {
    return {static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
            static_cast<float>(box.h)};
}

// The tracker of `slot`, created when the slot is empty; null when the slot does not exist or
// no tracker of the chosen type can be made.
zent::Tracker* tracker_for(const ViewSession& ws, TrackerPool& pool, int slot) {
    if (slot < 0 || slot >= kSlots) return nullptr;
    std::unique_ptr<zent::Tracker>& tracker = pool[slot];
    if (!tracker) tracker = make_tracker(ws.options.tracker_type);
    return tracker.get();
}

// A fresh pass: box j of `chosen` takes slot j, whatever it held before.
std::vector<TrackerCall> bind_fresh(const ViewSession& ws, TrackerPool& pool, FrameGt& gt,
                                    const std::vector<int>& chosen) {
    std::vector<TrackerCall> calls;
    for (int j = 0; j < static_cast<int>(chosen.size()); ++j) {
        const int b = chosen[j];
        calls.push_back({tracker_for(ws, pool, j), rect_of(gt.box(b))});
        gt.set_tracker_slot(b, j);
        gt.clear_modified(b);
    }
    return calls;
}

// A continuing pass: boxes without a slot take the free slots in order; boxes the user changed
// restart their trackers; every other tracker goes on from its own state. A box for which no
// slot is left keeps none, and is carried over unchanged.
std::vector<TrackerCall> bind_continuing(const ViewSession& ws, TrackerPool& pool, FrameGt& gt,
                                         const std::vector<int>& chosen) {
    std::array<bool, kSlots> used{};
    for (const int b : chosen) {
        const int slot = gt.tracker_slot(b);
        if (slot >= 0 && slot < kSlots) used[slot] = true;
    }
    std::vector<TrackerCall> calls;
    int cursor = 0;
    for (const int b : chosen) {
        const int slot = gt.tracker_slot(b);
        if (slot < 0) {
            while (cursor < kSlots && used[cursor])
                ++cursor;
            if (cursor == kSlots) continue;
            gt.set_tracker_slot(b, cursor);
            used[cursor] = true;
            calls.push_back({tracker_for(ws, pool, cursor), rect_of(gt.box(b))});
        } else if (gt.modified(b)) {
            calls.push_back({tracker_for(ws, pool, slot), rect_of(gt.box(b))});
        }
    }
    return calls;
}

void start_trackers(ViewSession& ws, TrackerPool& pool, FrameGt& gt, const std::vector<int>& chosen,
                    TrackingExecution execution) {
    const bool fresh = pool.last_tracked_frame != ws.media.current_frame;
    std::vector<TrackerCall> calls =
        fresh ? bind_fresh(ws, pool, gt, chosen) : bind_continuing(ws, pool, gt, chosen);
    run_tracker_calls(calls, TrackerCallKind::kInitialize, ws.media.current_image, execution);
}

// Asks the tracker of every chosen box of `from` where its object is on the current image and
// appends the results to `to`: tracked boxes shaped by the panel's rules, unchanged copies where
// the tracker failed or there is none.
CarriedBoxes carry_boxes(ViewSession& ws, const TrackerPool& pool, const FrameGt& from, FrameGt& to,
                         const std::vector<int>& chosen, TrackingExecution execution) {
    std::vector<TrackerCall> calls;
    for (const int b : chosen) {
        const int slot = from.tracker_slot(b);
        zent::Tracker* tracker = slot >= 0 && slot < kSlots ? pool[slot].get() : nullptr;
        calls.push_back({tracker, cv::Rect2f()});
    }
    run_tracker_calls(calls, TrackerCallKind::kTrack, ws.media.current_image, execution);

    TrackedBoxRules rules;
    rules.fixed_scale = ws.options.fixed_scale;
    rules.fixed_aspect_ratio = ws.options.fixed_aspect_ratio;
    rules.min_object_size = ws.config.min_object_size;
    CarriedBoxes carried;
    for (std::size_t j = 0; j < chosen.size(); ++j) {
        const int b = chosen[j];
        const GtBox& previous = from.box(b);
        const int slot = from.tracker_slot(b);
        if (calls[j].succeeded) {
            rules.aspect = from.aspect(b);
            const BoxRect rect =
                tracked_box(calls[j].box, {previous.x, previous.y, previous.w, previous.h}, rules);
            // A result without area is not appended: the object's trajectory ends here.
            if (to.append_new(previous.id, previous.difficult, slot, rect, previous.label,
                              from.aspect(b)) >= 0) {
                ++carried.carried;
            }
        } else {
            GtBox copy = previous;
            copy.is_new = true;
            copy.tracker_lost = true;  // shown as lost until the user sees to it
            to.append_copy(copy, from.aspect(b), false, slot);
            ++carried.carried;
            ++carried.lost;
        }
    }
    return carried;
}

bool image_size_changed(const ViewSession& ws, const cv::Size& before) {
    const MediaKind kind = ws.media.kind;
    return (kind == MediaKind::SingleImage || kind == MediaKind::ImageFolder) &&
           ws.media.current_image.size() != before;
}

void show_advanced_frame(ViewSession& ws) {
    ws.panel.set_slider_position(kFrameSlider, ws.media.current_frame);
}

void run_pass(ViewSession& ws, TrackerPool& pool, TrackingExecution execution) {
    // Cleared first: what this pass says must not stand beside what an earlier pass said.
    clear_status(ws.panel);
    const int frame = ws.media.current_frame;
    const std::vector<int> chosen = boxes_to_track(ws, frame);
    // Refused before anything changes: the selected trajectories and their later boxes stay.
    if (static_cast<int>(chosen.size()) > kSlots) {
        message_box(ws, "Number of boxes exceeds the tracking limit (%d)!", kSlots);
        return;
    }
    // The whole pass is one edit: the cut-back trajectories and the carried boxes.
    DocumentEdit edit(ws.document, EditKind::TrackingPass, frame);
    truncate_selected_after(edit, frame);
    edit.selection().clear();

    if (chosen.empty()) {
        show_status(ws.panel, kNothingToTrack);
        if (!advance_frame(ws)) return;
        show_advanced_frame(ws);
        draw_frame(ws, ws.media.current_frame, false);
        return;
    }

    FrameGt& current = edit.frame(frame);
    start_trackers(ws, pool, current, chosen, execution);
    const cv::Size size_before = ws.media.current_image.size();
    if (advance_frame(ws)) {
        show_advanced_frame(ws);
        if (image_size_changed(ws, size_before)) {
            message_box(ws, "Tracking not applied (image size changed)!");
        } else {
            const WaitCursor wait(ws.platform);
            pool.last_tracked_frame = frame + 1;
            const CarriedBoxes carried =
                carry_boxes(ws, pool, current, edit.frame(frame + 1), chosen, execution);
            show_status(ws.panel, tracked_text(carried, frame + 1));
        }
    }

    edit.finish();
    const int shown = ws.media.current_frame;
    refresh_title(ws);
    draw_frame(ws, shown, true);
}

}  // namespace

void next_and_predict(ViewSession& ws, TrackerPool& pool, TrackingExecution execution) {
    if (pass_refused(ws)) return;
    const BusyFlag busy(ws.busy.tracking_busy);
    // Held for the whole pass: the frame's boxes and image change under it, and code on the
    // user-interface thread only try-locks it (the pass waits for that thread at times, for
    // the wait cursor or a message).
    const std::lock_guard lock(ws.worker.view_lock());
    // The interpolation buttons change the mode on the UI thread under this lock.
    if (ws.interpolation.interpolation_mode) return;
    pool.clear_if_stale();
    run_pass(ws, pool, execution);
}

}  // namespace velmora
