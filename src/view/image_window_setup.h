#pragma once

namespace velmora {

struct ViewSession;

// Creates the image window named after the media, sized to the image, and places it at the
// panel's top-right corner when it has a name.
void create_image_window(ViewSession& ws);

// Connects the image window's pointer to the view worker and notes the window as found.
void attach_image_window(ViewSession& ws);

// Drags a non-maximized image window along when the panel moves.
void follow_panel(ViewSession& ws);

}  // namespace velmora
