#pragma once

#include "platform/panel_command.h"

namespace velmora {

struct Workspace;

enum class AfterCommand { KeepPanel, ClosePanel };

// Runs what the user asked for with a control (by its id, after the panel model took the
// control's new state) or with one of the panel commands above. Nothing runs while an export
// writes (the export serves the user's input for its Cancel button).
AfterCommand run_panel_command(Workspace& ws, int command);

}  // namespace velmora
