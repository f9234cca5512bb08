#pragma once

namespace velmora {

struct ViewSession;
class DocumentEdit;

// Names what the user just drew by the panel's label mode: no name (Box), the label text
// (Box+Label), the label text with the label's next AutoID (Box+Label+AutoID), or what the
// user picks in the label selector (Popup LabelSelect; Cancel leaves it unnamed). Both run on
// the view worker.

// Names the box just drawn at `index` on the current frame, as part of `edit`.
void label_new_box(ViewSession& ws, DocumentEdit& edit, int index);
// Names the interpolated track once: only while it has neither a label nor an ID.
void label_track(ViewSession& ws);

}  // namespace velmora
