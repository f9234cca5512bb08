#pragma once

namespace velmora {

struct Workspace;

// Ends every gesture, interpolation and trajectory selection in progress and empties the
// position read-outs: the ground truth they referred to is about to be replaced.
void reset_interaction(Workspace& ws);

// Forgets the media and everything that belongs to it: ground truth, its edit journal (removed:
// the user saved or dropped the work), selections, gestures, view, frame range, pending
// requests and the image window. The view worker must be stopped.
void reset_workspace(Workspace& ws);

}  // namespace velmora
