#include "platform/message_box.h"

#include <cstdarg>
#include <cstdio>

#include "platform/desktop.h"

namespace velmora {

void message_box(Desktop& desktop, const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    desktop.busy.modal_open = true;
    desktop.platform.message_box(text);
    desktop.busy.modal_open = false;
}

}  // namespace velmora
