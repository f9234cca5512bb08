/*
 * Runs the platform's dialogs with the workspace marked as modal. The three pickers go through
 * `pick_modally`, which also restores the working directory; the OK/Cancel question sets only the
 * flag. `may_discard_unsaved` builds on that question.
 */
#include "app/modal_picker.h"

#include <filesystem>

#include "app/workspace.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// Keeps the working directory across a picker, which may change it.
class WorkingDirectoryKeeper {
  public:
    WorkingDirectoryKeeper() : saved_(fs::current_path(error_)) {}
    ~WorkingDirectoryKeeper() {
        // If the directory could not be read at the start, there is nothing to return to.
        if (error_) return;
        // Errors on the way back are dropped, since a destructor must not throw.
        std::error_code ignored;
        if (fs::current_path(ignored) != saved_) fs::current_path(saved_, ignored);
    }
    WorkingDirectoryKeeper(const WorkingDirectoryKeeper&) = delete;
    WorkingDirectoryKeeper& operator=(const WorkingDirectoryKeeper&) = delete;

  private:
    // Has to stay declared before `saved_`: members are initialized in this order, and the
    // initializer of `saved_` writes into it.
    std::error_code error_;
    fs::path saved_;
};

template <typename Pick>
std::optional<std::string> pick_modally(Workspace& ws, Pick&& pick) {
    // Lives until the function returns, so the directory is restored after the picker has closed.
    WorkingDirectoryKeeper working_directory;
    ws.modal_open = true;
    std::optional<std::string> chosen = pick();
    ws.modal_open = false;
    return chosen;
}

}  // namespace

std::optional<std::string> ask_open_file(Workspace& ws, const FileDialogRequest& request) {
    return pick_modally(ws, [&] { return ws.platform.pick_open_file(request); });
}

std::optional<std::string> ask_save_file(Workspace& ws, const FileDialogRequest& request) {
    return pick_modally(ws, [&] { return ws.platform.pick_save_file(request); });
}

std::optional<std::string> ask_folder(Workspace& ws, const std::string& title,
                                      const std::string& initial_folder) {
    return pick_modally(ws, [&] { return ws.platform.pick_folder(title, initial_folder); });
}

bool ask_modally(Workspace& ws, const std::string& question) {
    ws.modal_open = true;
    const bool ok = ws.platform.ask_ok_cancel(question);
    ws.modal_open = false;
    return ok;
}

bool may_discard_unsaved(Workspace& ws) {
    // With nothing unsaved the answer is true and no box appears.
    return !ws.document.unsaved() || ask_modally(ws, "There is unsaved changes. Discard them?");
}

}  // namespace velmora
