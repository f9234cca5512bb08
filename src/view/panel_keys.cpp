#include "view/panel_keys.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/control_id.h"
#include "platform/key_codes.h"
#include "platform/panel_command.h"
#include "view/frame_drawing.h"
#include "view/view_scroll.h"
#include "view/view_session.h"

namespace velmora {

namespace {

constexpr int kScrollStep = 20;

bool is_hotkey(const AppConfig& config, int key) {
    const int hotkeys[] = {config.hotkey_left,  config.hotkey_right, config.hotkey_pgup,
                           config.hotkey_pgdn,  config.hotkey_shift, config.hotkey_ctrl,
                           config.hotkey_return};
    return std::find(std::begin(hotkeys), std::end(hotkeys), key) != std::end(hotkeys);
}

bool is_zoom_in_key(int key) {
    return key == keys::kNumpadAdd || key == keys::kPlusEquals;
}

bool is_zoom_out_key(int key) {
    return key == keys::kNumpadSubtract || key == keys::kMinus;
}

// The slider key a navigation hotkey stands for, 0 for other keys.
int slider_key_for(const AppConfig& config, int key) {
    if (key == config.hotkey_left) return keys::kLeft;
    if (key == config.hotkey_right) return keys::kRight;
    if (key == config.hotkey_pgup) return keys::kPageUp;
    if (key == config.hotkey_pgdn) return keys::kPageDown;
    if (key == config.hotkey_return) return keys::kReturn;
    return 0;
}

bool window_exists(ViewSession& ws) {
    return ws.platform.image_window().exists();
}

bool ctrl_down(const ViewSession& ws) {
    return ws.platform.is_key_held(keys::kControl);
}

bool ctrl_active(const ViewSession& ws, int key) {
    const int hotkey = ws.config.hotkey_ctrl;
    return key == keys::kControl || key == hotkey || ctrl_down(ws) ||
           ws.platform.is_key_held(hotkey);
}

bool shift_active(const ViewSession& ws, int key) {
    const int hotkey = ws.config.hotkey_shift;
    return key == keys::kShift || key == hotkey || ws.platform.is_key_held(keys::kShift) ||
           ws.platform.is_key_held(hotkey);
}

bool slider_focused(const ViewSession& ws) {
    return ws.panel.focus() == kFrameSlider;
}

// The view lock without waiting: the view worker may itself wait for this thread.
std::unique_lock<std::recursive_mutex> try_view_lock(ViewSession& ws) {
    return std::unique_lock(ws.worker.view_lock(), std::try_to_lock);
}

// The scroll step of a Ctrl+arrow, none for other keys.
std::optional<cv::Point> scroll_step_for(int key) {
    switch (key) {
        case keys::kLeft:
            return cv::Point(-kScrollStep, 0);
        case keys::kRight:
            return cv::Point(kScrollStep, 0);
        case keys::kUp:
            return cv::Point(0, -kScrollStep);
        case keys::kDown:
            return cv::Point(0, kScrollStep);
        default:
            return std::nullopt;
    }
}

// Ctrl+arrow and Ctrl+plus / minus; false for other keys.
bool handle_view_key(ViewSession& ws, int key, KeyOutcome& outcome) {
    const std::optional<cv::Point> step = scroll_step_for(key);
    const bool zoom_in = is_zoom_in_key(key);
    if (!step && !zoom_in && !is_zoom_out_key(key)) return false;
    if (ws.busy.label_dialog_open) return true;
    const auto lock = try_view_lock(ws);
    if (!lock) {
        outcome.view_busy = true;
        return true;
    }
    ViewState& view = ws.view;
    const cv::Size image = ws.media.current_image.size();
    if (image.empty()) return true;
    bool changed = false;
    if (step) {
        changed = scroll_by(view, image, step->x, step->y);
    } else {
        const cv::Point anchor(std::clamp(view.last_pointer.x, 0, image.width - 1),
                               std::clamp(view.last_pointer.y, 0, image.height - 1));
        changed = zoom_at(view, image, view.zoom + (zoom_in ? 1 : -1), anchor);
    }
    if (changed) draw_frame(ws, ws.media.current_frame, false);
    return true;
}

// Redraws the pointer's surroundings with or without the Shift highlight when Shift goes down
// or up, unless a label dialog is up or a box drag runs.
KeyOutcome show_shift_state(ViewSession& ws, bool shift) {
    const auto lock = try_view_lock(ws);
    if (!lock) return {.view_busy = true};
    InteractionState& state = ws.interaction;
    const bool drawable = window_exists(ws) && !ws.busy.label_dialog_open && !state.box_drag_active;
    if (drawable && state.shift_noted != shift) draw_hover(ws, state.last_point, shift);
    // Shift noted follows the key: once it is up, the next press draws the highlight again.
    state.shift_noted = shift && (state.shift_noted || drawable);
    return {};
}

// Ctrl+S saves, Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, Ctrl+G asks for a frame to go
// to; 0 for other keys.
int ctrl_command_for(const ViewSession& ws, int key_code) {
    if (!ctrl_down(ws)) return 0;
    switch (key_code) {
        case 'S':
            return kGtSave;
        case 'Z':
            return ws.platform.is_key_held(keys::kShift) ? kRedo : kUndo;
        case 'Y':
            return kRedo;
        case 'G':
            return kGoToFrameCommand;
        default:
            return 0;
    }
}

}  // namespace

KeyRouting route_key(ViewSession& ws, int key_code, bool press) {
    KeyRouting routing;
    const int focus = ws.panel.focus();
    if (focus == kLabelCombo) {
        if (key_code == keys::kReturn) {
            routing.consume = true;
            routing.focus_slider = press;
        }
    } else if (focus == kFrameNumber) {
        // The field takes Enter and Escape itself; only the Ctrl chords are the panel's.
        routing.run_handlers = press && ctrl_down(ws);
    } else {
        routing.run_handlers = true;
        routing.consume =
            key_code != keys::kEscape && key_code != keys::kReturn && window_exists(ws) &&
            (is_hotkey(ws.config, key_code) || key_code == 'S' || key_code == keys::kF4 ||
             is_zoom_in_key(key_code) || is_zoom_out_key(key_code));
        // Without media the Next & Predict key has nothing to do, and must not press the
        // button that has the focus instead (Space clicks it).
        if (key_code == ws.config.hotkey_return && !ws.media.open) routing.consume = true;
    }
    if (press && ctrl_down(ws)) routing.consume = true;
    return routing;
}

KeyOutcome handle_key_press(ViewSession& ws, int key_code) {
    if (const int command = ctrl_command_for(ws, key_code)) return {.command = command};
    const bool ctrl = ctrl_active(ws, key_code);
    KeyOutcome outcome;
    if (ctrl && window_exists(ws) && handle_view_key(ws, key_code, outcome)) return outcome;
    if (shift_active(ws, key_code)) return show_shift_state(ws, true);
    if (slider_focused(ws) && !ctrl && !ws.busy.label_dialog_open) {
        outcome.slider_key = slider_key_for(ws.config, key_code);
    }
    return outcome;
}

KeyOutcome handle_key_release(ViewSession& ws, int key_code) {
    if (key_code == keys::kShift || key_code == ws.config.hotkey_shift) {
        return show_shift_state(ws, false);
    }
    KeyOutcome outcome;
    if (ctrl_command_for(ws, key_code) != 0) return outcome;
    if (slider_focused(ws) && !ws.busy.label_dialog_open) {
        outcome.slider_key = slider_key_for(ws.config, key_code);
    }
    return outcome;
}

}  // namespace velmora
