#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velmora {

struct Workspace;

// Shows a file or folder picker of the panel through `pick`: `modal_open` is set while it is
// up, and the working directory, which the picker may change, is restored afterwards.
std::optional<std::string> run_picker(Workspace& ws,
                                      const std::function<std::optional<std::string>()>& pick);

}  // namespace velmora
