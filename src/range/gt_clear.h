#pragma once

namespace velmora {

struct Workspace;

// "GT Clear": removes every box from the frames of the marked range, both ends included, as one
// undoable edit, and forgets the range. Does nothing with a single frame, without a
// complete range, or while range edits are not allowed; a range that ends before it begins is
// reported and kept.
void gt_clear(Workspace& ws);

}  // namespace velmora
