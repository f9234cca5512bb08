#pragma once

#include "annotation/document_edit.h"

namespace velmora {

struct Workspace;

// Makes the object IDs of each label run 0, 1, 2, ... in the order of the IDs in use, without
// merging any; boxes without an ID (negative) stay as they are. Frames whose IDs changed
// become dirty, as part of `edit`. Returns whether any ID changed.
bool renumber_sequence_ids(DocumentEdit& edit);

// "Renumber\nID": renumbers the IDs of the whole ground truth; when an ID changed it is one
// undoable edit that drops the trajectory selection, which named the old IDs. Gives the
// AutoID counters their new values and redraws. Does nothing while range edits are not allowed.
void renumber_ids(Workspace& ws);

}  // namespace velmora
