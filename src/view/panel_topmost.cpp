#include "view/panel_topmost.h"

#include "view/view_session.h"

namespace velmora {

void apply_topmost_rule(ViewSession& ws) {
    if (ws.busy.modal_open) return;
    const bool maximized = ws.media.open && ws.platform.image_window().is_maximized();
    if (maximized == ws.view.panel_topmost) return;
    ws.platform.set_panel_topmost(maximized);
    ws.view.panel_topmost = maximized;
}

}  // namespace velmora
