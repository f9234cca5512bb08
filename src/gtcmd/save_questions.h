#pragma once

#include "gt/save_checks.h"
#include "gtcmd/gt_command_setup.h"

namespace velmora {

struct Workspace;

// What a save asks and refuses before it writes anything, before its progress shows: labels
// without a class id in a format with class ids and images with boxes that would share a
// separate file are refused with a message; object IDs the format cannot keep are dropped only
// when the user agrees. Save As always asks; GT Save asks until the user agreed for the
// format. True when the save may go on.
bool may_save(Workspace& ws, const GtCommandSetup& setup, WrittenFrames frames, bool save_as);

}  // namespace velmora
