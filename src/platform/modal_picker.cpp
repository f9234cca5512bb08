#include "platform/modal_picker.h"

#include <filesystem>

#include "platform/desktop.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// Keeps the working directory across a picker, which may change it.
class WorkingDirectoryKeeper {
  public:
    WorkingDirectoryKeeper() : saved_(fs::current_path(error_)) {}
    ~WorkingDirectoryKeeper() {
        if (error_) return;
        std::error_code ignored;
        if (fs::current_path(ignored) != saved_) fs::current_path(saved_, ignored);
    }
    WorkingDirectoryKeeper(const WorkingDirectoryKeeper&) = delete;
    WorkingDirectoryKeeper& operator=(const WorkingDirectoryKeeper&) = delete;

  private:
    std::error_code error_;
    fs::path saved_;
};

template <typename Pick>
std::optional<std::string> pick_modally(Desktop& desktop, Pick&& pick) {
    WorkingDirectoryKeeper working_directory;
    desktop.busy.modal_open = true;
    std::optional<std::string> chosen = pick();
    desktop.busy.modal_open = false;
    return chosen;
}

}  // namespace

std::optional<std::string> ask_open_file(Desktop& desktop, const FileDialogRequest& request) {
    return pick_modally(desktop, [&] { return desktop.platform.pick_open_file(request); });
}

std::optional<std::string> ask_save_file(Desktop& desktop, const FileDialogRequest& request) {
    return pick_modally(desktop, [&] { return desktop.platform.pick_save_file(request); });
}

std::optional<std::string> ask_folder(Desktop& desktop, const std::string& title,
                                      const std::string& initial_folder) {
    return pick_modally(desktop,
                        [&] { return desktop.platform.pick_folder(title, initial_folder); });
}

bool ask_modally(Desktop& desktop, const std::string& question) {
    desktop.busy.modal_open = true;
    const bool ok = desktop.platform.ask_ok_cancel(question);
    desktop.busy.modal_open = false;
    return ok;
}

}  // namespace velmora
