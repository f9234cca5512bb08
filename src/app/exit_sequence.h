#pragma once

namespace velmora {

struct Workspace;

enum class ExitTrigger {
    ExitButton,  // the Exit button
    Cancel,      // Escape or the panel's close box
};

// Runs the exit sequence; true when the panel is to close. Escape on a maximized image window
// only restores it, and unsaved changes are confirmed first. Before closing, the view worker
// is stopped, the edit journal removed, every tracker deleted and the image window destroyed.
bool run_exit_sequence(Workspace& ws, ExitTrigger trigger);

}  // namespace velmora
