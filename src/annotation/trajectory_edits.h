#pragma once

#include <string>

#include "annotation/document_edit.h"

namespace velmora {

// Edits of the boxes of the selected trajectories, as parts of `edit`.

// Cuts every selected trajectory containing `frame` back to it, deleting its later boxes.
void truncate_selected_after(DocumentEdit& edit, int frame);
// Gives every box of selected trajectory `index` a new label, id and difficult flag.
void relabel_selected(DocumentEdit& edit, int index, const std::string& label, int id,
                      int difficult);
// Deletes the boxes of selected trajectory `index` on every frame it spans and deselects it.
void delete_selected(DocumentEdit& edit, int index);

}  // namespace velmora
