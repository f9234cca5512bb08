#pragma once

namespace velmora {

struct Workspace;

// Prepares the panel once it exists, in order: resets the workspace, sets the process locale,
// remembers the start directory, fills the tracker and box-drawing combos, reads the program
// configuration and the format registry (saying in one message what they ignore), fills the
// format combos, applies the settings file, places the panel and widens the box-drawing
// drop-down.
void initialize_panel(Workspace& ws);

// Shows the panel choices of the workspace on the panel's radio buttons, check boxes and
// combos.
void show_options_on_panel(Workspace& ws);

}  // namespace velmora
