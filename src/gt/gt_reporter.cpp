/*
 * Brackets the platform's message box call with a shared atomic flag.
 */
#include "gt/gt_reporter.h"

namespace velmora {

void PlatformGtReporter::show(const std::string& text) {
    modal_open_ = true;
    platform_.message_box(text);
    modal_open_ = false;
}

}  // namespace velmora
