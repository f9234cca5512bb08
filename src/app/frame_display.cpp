/*
 * Hands the current image to the image window for display.
 */
#include "app/frame_display.h"

#include "app/workspace.h"

namespace velmora {

void show_current_frame(Workspace& ws) {
    ws.platform.image_window().show(ws.media.current_image);
}

}  // namespace velmora
