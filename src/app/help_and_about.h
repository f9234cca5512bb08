#pragma once

#include <string>

namespace velmora {

struct Workspace;

// The text of the help box: files, keys and pointer gestures.
std::string help_text();

// The help box (F1), titled "Velmora Help".
void show_help(Workspace& ws);

// The about box, titled "About Velmora".
void show_about(Workspace& ws);

}  // namespace velmora
