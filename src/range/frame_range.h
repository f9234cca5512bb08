#pragma once

namespace velmora {

struct Workspace;

// The frame range marked with "[Set Begin" and "Set End]", which GT Clear empties and media
// crop keeps.

// "[Set Begin" / "Set End]": with media open, the current frame becomes that end of the range
// and the panel shows it.
void set_range_begin(Workspace& ws);
void set_range_end(Workspace& ws);

// Both ends back to -1 (not set), shown on the panel.
void forget_range(Workspace& ws);

// True, after "Invalid crop range: %d ~ %d", when both ends are set and the end lies before
// the begin.
bool report_reversed_range(Workspace& ws, int begin, int end);

// Whether a command that edits the ground truth of many frames may run now: media is open, no
// interpolation, tracking pass, ground-truth command, export, label dialog, message box or
// frame display is in progress.
bool range_edits_allowed(const Workspace& ws);

}  // namespace velmora
