#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace velmora {

struct Desktop;

// The panel's file and folder dialogs: `modal_open` is set while one is up, and the working
// directory the dialog may change is put back afterwards. No value when the user cancels.
std::optional<std::string> ask_open_file(Desktop& desktop, const FileDialogRequest& request);
// Asks before an existing file is overwritten.
std::optional<std::string> ask_save_file(Desktop& desktop, const FileDialogRequest& request);
std::optional<std::string> ask_folder(Desktop& desktop, const std::string& title,
                                      const std::string& initial_folder);

// An OK / Cancel question with `modal_open` set while it is up; true for OK.
bool ask_modally(Desktop& desktop, const std::string& question);

}  // namespace velmora
