#include "range/frame_range.h"

#include <string>

#include "app/workspace.h"
#include "platform/control_id.h"
#include "platform/message_box.h"

namespace velmora {

namespace {

void set_end(Workspace& ws, int& end, int field) {
    // Without open media there is no current frame, so the old value and its text stay.
    if (!ws.media.open) return;
    end = ws.media.current_frame;
    ws.panel.set_text(field, std::to_string(end));
}

}  // namespace

void set_range_begin(Workspace& ws) {
    set_end(ws, ws.range_begin, kRangeBegin);
}

void set_range_end(Workspace& ws) {
    set_end(ws, ws.range_end, kRangeEnd);
}

void forget_range(Workspace& ws) {
    ws.range_begin = -1;
    ws.range_end = -1;
    ws.panel.set_text(kRangeBegin, "-1");
    ws.panel.set_text(kRangeEnd, "-1");
}

bool report_reversed_range(Workspace& ws, int begin, int end) {
    // An unset end is not reported, nor is a single-frame range such as 5 to 5; 7 to 5 is.
    if (begin < 0 || end < 0 || end >= begin) return false;
    message_box(ws, "Invalid crop range: %d ~ %d", begin, end);
    return true;
}

bool range_edits_allowed(const Workspace& ws) {
    return ws.media.open && !ws.interpolation.interpolation_mode && !ws.busy.any();
}

}  // namespace velmora
