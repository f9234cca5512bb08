#pragma once

#include <atomic>

#include <opencv2/core/types.hpp>

#include "view/frame_edit_target.h"
#include "view/pointer_event_handler.h"

namespace velmora {

struct ViewSession;

// The pointer gestures of the image window: draw a box with a left drag, move or resize one
// with a Shift+left drag, cancel and delete with the right button, select trajectories with a
// double-click and edit a box with Shift+double-click, zoom with Ctrl+wheel and scroll with a
// Ctrl+left drag. The view worker hands it each event with the view lock held.
class BoxEditor : public PointerEventHandler {
  public:
    explicit BoxEditor(ViewSession& ws) : ws_(ws) {}

    void handle_pointer(const ViewEvent& event) override;

    // What interpolation mode edits instead of the frame's boxes; without one the frame's
    // boxes are edited in every mode. Set while the view worker is stopped.
    void set_track_target(const EditTarget* target) { track_target_ = target; }

  private:
    const EditTarget& target() const;
    void move(cv::Point point, bool shift);
    void ctrl_move(cv::Point window, cv::Point point);
    void left_press(const ViewEvent& event, cv::Point window, cv::Point point);
    void left_release(const ViewEvent& event, cv::Point window, cv::Point point);
    void right_press(const ViewEvent& event, cv::Point point);
    void double_click(const ViewEvent& event, cv::Point point);
    void wheel(const ViewEvent& event, cv::Point window);
    // Redraws the current frame when the scroll drag moved the view.
    void follow_scroll_drag(cv::Point window);
    void end_box_drag();

    ViewSession& ws_;
    FrameEditTarget frame_target_;
    std::atomic<const EditTarget*> track_target_{nullptr};
};

}  // namespace velmora
