#pragma once

namespace velmora {

struct Workspace;

// Gives the box just drawn at `index` on the current frame its label and ID by the panel's
// label mode: none (Box), the label text (Box+Label), the label text with the label's next
// AutoID (Box+Label+AutoID), or what the user picks in the label selector (Popup
// LabelSelect; Cancel leaves the box unnamed). Runs on the view worker.
void label_new_box(Workspace& ws, int index);

}  // namespace velmora
