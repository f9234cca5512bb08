#pragma once

namespace velmora {

struct Workspace;

// When ground truth has unsaved changes, asks "There is unsaved changes. Discard them?";
// true when there is nothing to lose or the user chose OK.
bool may_discard_unsaved(Workspace& ws);

}  // namespace velmora
