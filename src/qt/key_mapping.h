#pragma once

class QKeyEvent;

namespace velmora::qt {

// The key code (Windows virtual-key number, as the core and the configuration use them) of
// a Qt key event, or 0 for keys the program does not know.
int key_code_of(const QKeyEvent& event);

// The Qt key of a navigation key code (arrows, Page Up / Down, Home, End, Enter), or 0.
int qt_key_of(int key_code);

}  // namespace velmora::qt
