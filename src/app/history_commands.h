#pragma once

namespace velmora {

struct Workspace;

// "Undo" and Ctrl+Z: takes back the latest edit of the annotation. "Redo", Ctrl+Y and
// Ctrl+Shift+Z: makes the latest undone edit again. Either shows the frame the edit was made
// on. Refused while a tracking pass, a ground-truth command, an export, a dialog, an
// interpolation or a box drag is under way. Loading ground truth, opening media and Media
// Crop start a new history.
void undo_edit(Workspace& ws);
void redo_edit(Workspace& ws);

}  // namespace velmora
