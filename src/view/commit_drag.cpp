#include "view/commit_drag.h"

#include <algorithm>

#include "annotation/document_edit.h"
#include "view/box_feedback.h"
#include "view/frame_drawing.h"
#include "view/frame_geometry.h"
#include "view/frame_navigation.h"
#include "view/label_by_mode.h"
#include "view/view_session.h"

namespace velmora {

namespace {

void create_box(ViewSession& ws, int current, BoxRect rect) {
    const int m = ws.config.min_object_size;
    if (rect.w < m && rect.h < m) return;
    rect.w = std::max(rect.w, m);
    rect.h = std::max(rect.h, m);
    DocumentEdit edit(ws.document, EditKind::AddBox, current);
    FrameGt& frame = edit.frame(current);
    if (ws.options.single_object) frame.clear_boxes();
    const int index = frame.append_new(-1, 0, -1, rect, "");
    label_new_box(ws, edit, index);
    const FrameGt& drawn = edit.sequence()[current];
    if (drawn.valid_index(index)) show_new_box(ws.panel, drawn.box(index));
}

}  // namespace

BoxRect commit_drag(ViewSession& ws, GrabCode grab, int box, cv::Point press, cv::Point release) {
    const int current = ws.media.current_frame;
    const BoxRect rect = drag_rect(ws, current, grab, box, press, release);
    if (!ws.document.sequence().contains(current)) return rect;
    if (grab == kGrabNone) {
        create_box(ws, current, rect);
    } else {
        // set_rect refuses a box index the frame no longer has and an empty rectangle.
        DocumentEdit edit(ws.document, EditKind::MoveBox, current);
        edit.frame(current).set_rect(box, rect, ws.options.fixed_aspect_ratio);
    }
    refresh_title(ws);
    draw_frame(ws, current, false);
    return rect;
}

}  // namespace velmora
