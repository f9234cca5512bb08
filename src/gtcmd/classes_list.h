#pragma once

#include <optional>
#include <string>

#include "gtcmd/gt_command_setup.h"

namespace velmora {

struct Workspace;

// The class names file that Save As puts beside the separate files of a format with class
// ids, as darknet and LabelImg keep one: the format's classes, one name a line.
inline constexpr const char* kClassesListName = "classes.txt";

// The classes list a Save As with `setup` writes into `folder` (ending with '/'): no value when
// it writes none (the format has no class ids, the kind is merged, or the folder holds the
// same names already). False, after a message, when the folder's list names other classes or
// an image's own file would take the list's name: nothing may be written then.
bool classes_list_for(Workspace& ws, const GtCommandSetup& setup, const std::string& folder,
                      std::optional<std::string>& content);

}  // namespace velmora
