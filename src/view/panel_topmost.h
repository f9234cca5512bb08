#pragma once

namespace velmora {

struct Workspace;

// Keeps the panel above a maximized image window, and lets it go back to the normal window
// order once the image window is not maximized any more.
void keep_panel_over_maximized_window(Workspace& ws);

}  // namespace velmora
