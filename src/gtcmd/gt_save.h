#pragma once

namespace velmora {

struct Workspace;

// "GT Save As ..": writes every frame with boxes to a folder (separate kinds) or file (merged
// kinds) the user picks, in the current format and kind, and records that place for GT Save.
// In a folder, the old files of frames without boxes go, and a format with class ids gets its
// classes.txt. Files replace their targets all together once all of them are complete: a save
// that fails changes no file and no state. Refuses, or asks, before any dialog when the files
// would drop labels, boxes or object IDs.
void gt_save_as(Workspace& ws);

// "GT Save" and Ctrl+S: writes the changes back where the last load or Save As went. The
// separate files of changed frames are rewritten, those of frames left without boxes deleted.
// Turns into Save As when nothing was loaded or saved yet, or the format or kind changed.
// Refuses or asks as Save As does, about the frames it writes.
void gt_save(Workspace& ws);

// What every successful save ends with: clean frames, nothing unsaved, the title refreshed.
// After Save As the current format and kind are recorded for GT Save. Runs with the view
// worker paused.
void finish_gt_save(Workspace& ws, bool save_as);

// Before Save As with image media: gives frame `frame` its image size from the image file when
// the size is unknown and the format needs it. False, after "Save failed: image size is
// unknown: %s", when the image cannot be read.
bool ensure_image_size(Workspace& ws, int format_index, int frame);

}  // namespace velmora
