#pragma once

namespace velmora {

struct Workspace;

// Forgets the media and everything that belongs to it: ground truth, selections, gestures,
// view, frame range, pending requests and the image window. The view worker must be stopped.
void reset_workspace(Workspace& ws);

}  // namespace velmora
