#pragma once

namespace velmora {

struct ViewSession;

// The panel's keys: which keys its controls never see, and what the panel does with a key
// before them (save, zoom and scroll the view, the Shift highlight, and the configurable
// hotkeys that stand for Ctrl, Shift and the slider's navigation keys). Called on the UI
// thread for every key press and release that reaches the panel, the image window's included.

// What happens to a key before the focused control sees it.
struct KeyRouting {
    bool run_handlers = false;  // handle_key_press / handle_key_release see it first
    bool consume = false;       // the focused control never gets it
    bool focus_slider = false;  // the keyboard focus moves to the frame slider
};

// Keys typed into the label field stay there (Enter moves the focus to the slider instead).
// Keys typed into the frame field stay there, Enter and Escape included; only presses made
// while Ctrl is held run the handlers. Every other key runs the handlers, and the hotkeys, 'S',
// F4 and the plus and minus keys are kept from the controls while the image window exists;
// without media the Next & Predict hotkey is kept from them always. A press made while Ctrl
// is held reaches no control.
KeyRouting route_key(ViewSession& ws, int key_code, bool press);

// What the panel does after a key handler.
struct KeyOutcome {
    int command = 0;         // a panel command to run (GT Save for Ctrl+S), 0 for none
    int slider_key = 0;      // a key to post to the frame slider (a translated hotkey), 0 none
    bool view_busy = false;  // the view worker held the view: nothing was done, try again
    friend bool operator==(const KeyOutcome&, const KeyOutcome&) = default;
};

// Ctrl+S saves, Ctrl+Z / Ctrl+Y undo and redo, Ctrl+G asks for a frame to go to; Ctrl (or the ctrl
// hotkey) with an arrow scrolls a zoomed view by 20 pixels and with plus or minus zooms at the
// pointer; Shift (or the shift hotkey) shows the highlight of the box part under the pointer once,
// not again on auto-repeat; with the slider focused the hotkeys left, right, page up, page down and
// return become the slider's keys.
KeyOutcome handle_key_press(ViewSession& ws, int key_code);
// Releasing Shift (or the shift hotkey) brings the cross-hair back; released hotkeys become
// the slider's key releases.
KeyOutcome handle_key_release(ViewSession& ws, int key_code);

}  // namespace velmora
