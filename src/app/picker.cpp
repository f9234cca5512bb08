/*
 * Runs the caller's picker with `modal_open` set, inside a scope object that puts the working
 * directory back on return.
 */
#include "app/picker.h"

#include <filesystem>

#include "app/workspace.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// Keeps the working directory across a picker, which may change it.
class WorkingDirectoryKeeper {
  public:
    // `error_` must stay declared before `saved_`: members are built in that order, and this
    // initializer already writes to it.
    WorkingDirectoryKeeper() : saved_(fs::current_path(error_)) {}
    ~WorkingDirectoryKeeper() {
        if (error_) return;
        // The error-code overloads are used because an exception leaving a destructor would end
        // the program.
        std::error_code ignored;
        if (fs::current_path(ignored) != saved_) fs::current_path(saved_, ignored);
    }
    WorkingDirectoryKeeper(const WorkingDirectoryKeeper&) = delete;
    WorkingDirectoryKeeper& operator=(const WorkingDirectoryKeeper&) = delete;

  private:
    std::error_code error_;
    fs::path saved_;
};

}  // namespace

std::optional<std::string> run_picker(Workspace& ws,
                                      const std::function<std::optional<std::string>()>& pick) {
    const WorkingDirectoryKeeper working_directory;
    ws.modal_open = true;
    std::optional<std::string> chosen = pick();
    ws.modal_open = false;
    return chosen;
}

}  // namespace velmora
