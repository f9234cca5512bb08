#pragma once

namespace velmora {

struct Workspace;

// The two buttons around an interpolation: between them the image window's gestures draw
// the keyframes of one track, and ending it adds the track's box to every frame of its run.
// Both run on the UI thread and give the frame slider the focus back.

// "Begin\nInterpolate": starts an empty track with the selection of trajectories emptied.
// Refused without media, during a tracking pass, a ground-truth command or a modal box.
void begin_interpolate(Workspace& ws);
// "End\nInterpolate": appends one box per frame from the first to the last keyframe, with
// the track's label, ID and difficult flag, to the boxes the frames already hold, and leaves
// interpolation mode. Without keyframes nothing is added and no edit is recorded.
void end_interpolate(Workspace& ws);

}  // namespace velmora
