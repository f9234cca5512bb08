#pragma once

#include <string>
#include <vector>

namespace velmora {

struct Workspace;

// The panel's format (1014), file-kind (1033) and label (1032) combos over the registry.

// Fills the format combo with the registry and its "add more" item, and the file-kind combo
// with the four kinds; selects the current format.
void fill_format_combos(Workspace& ws);

// Makes the format chosen in the format combo current: its file kind, whether the kind may be
// changed, and its classes as the labels on offer. Choosing the "add more" item puts the
// current format back. After a user's change (`user_change`) the GT Save button follows
// whether any frame has a box.
void apply_format_selection(Workspace& ws, bool user_change);

// Offers the class names (each with its class id) in the label combo and the label selector,
// all in one change of the combo however many there are.
void offer_classes(Workspace& ws, const std::vector<std::string>& names);

// The user chose another file kind in the file-kind combo.
void apply_file_kind_selection(Workspace& ws);

}  // namespace velmora
