#include "view/panel_topmost.h"

#include "app/workspace.h"

namespace velmora {

void keep_panel_over_maximized_window(Workspace& ws) {
    if (!ws.media.open) return;
    const bool maximized = ws.platform.image_window().is_maximized();
    if (maximized != ws.view.panel_topmost) {
        ws.platform.set_panel_topmost(maximized);
        ws.view.panel_topmost = maximized;
    }
}

}  // namespace velmora
