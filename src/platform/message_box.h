#pragma once

namespace velmora {

struct Desktop;

// Shows a printf-style message of at most 1023 characters in a modal "Velmora" box with an
// OK button, with `modal_open` set while it is up. Callable from either thread.
void message_box(Desktop& desktop, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace velmora
