/*
 * Warns about a marked range that runs backwards: 5 ~ 3 is reported, while 5 ~ 5 or a range with
 * an unset end passes.
 */
#include "app/reversed_range.h"

#include "app/message_box.h"
#include "app/workspace.h"

namespace velmora {

bool report_reversed_range(Workspace& ws) {
    if (ws.range_begin < 0 || ws.range_end < 0 || ws.range_end >= ws.range_begin) return false;
    message_box(ws, "Invalid crop range: %d ~ %d", ws.range_begin, ws.range_end);
    return true;
}

}  // namespace velmora
