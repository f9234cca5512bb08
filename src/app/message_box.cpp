/*
 * Formats into a stack buffer, where `vsnprintf` cuts longer text and still terminates it, before
 * the platform shows the result.
 */
#include "app/message_box.h"

#include <cstdarg>
#include <cstdio>

#include "app/workspace.h"

namespace velmora {

void message_box(Workspace& ws, const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    ws.modal_open = true;
    ws.platform.message_box(text);
    ws.modal_open = false;
}

}  // namespace velmora
