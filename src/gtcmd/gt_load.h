#pragma once

#include "gt/gt_file_type.h"

namespace velmora {

struct Workspace;

// "GT Load ..": reads the ground truth of the open media from a merged file or a folder of
// separate files in the current format and kind. Unsaved changes are dropped only when the
// user agrees; a load that fails leaves the ground truth and where it lives as they were.
void gt_load(Workspace& ws);

// Reads the ground truth of newly opened media without a dialog, from `gt_path_root` or the
// media's folder. True when something was loaded; silent when nothing is there.
bool auto_load_gt(Workspace& ws);

// What every successful load ends with once the loaded frames are in place (clean, in pixel
// coordinates where the size is known, with fresh AutoIDs and a new history): the format and
// kind recorded for GT Save and the frame redrawn. Runs with the view worker paused.
void finish_gt_load(Workspace& ws, int format_index, GtFileType file_type);

}  // namespace velmora
