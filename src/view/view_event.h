#pragma once

namespace velmora {

// One pointer event of the image window, as queued for the view worker.
struct ViewEvent {
    int kind = 0;  // pointer::kMove, kLeftDown, ... (OpenCV's mouse event numbers)
    int x = 0;     // pixels of the image being shown
    int y = 0;
    int flags = 0;       // OpenCV's event flags; the wheel delta for a wheel turn
    bool ctrl = false;   // Ctrl or the ctrl hotkey was held when the event arrived
    bool shift = false;  // Shift or the shift hotkey was held when the event arrived
    int frame = 0;       // the frame shown when the event arrived
};

}  // namespace velmora
