#pragma once

namespace velmora {

struct Workspace;

// Puts the current frame with its annotations on the screen.
void show_current_frame(Workspace& ws);

}  // namespace velmora
