// Linked into every test and benchmark program on its own (not through the test support
// library, whose unused objects the linker leaves out): before main starts, XDG_STATE_HOME names
// a fresh folder that goes when the program ends. The edit journals that opened media keep are
// then the program's own: a run never finds a journal another run left, and none is left in the
// home of whoever runs the suite or a benchmark.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class IsolatedStateHome {
  public:
    IsolatedStateHome() {
        std::string folder =
            (std::filesystem::temp_directory_path() / "velmora-state-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr || ::setenv("XDG_STATE_HOME", folder.c_str(), 1)) {
            std::perror("cannot make a state folder for the tests");
            std::_Exit(EXIT_FAILURE);
        }
        folder_ = folder;
    }
    ~IsolatedStateHome() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    IsolatedStateHome(const IsolatedStateHome&) = delete;
    IsolatedStateHome& operator=(const IsolatedStateHome&) = delete;

  private:
    std::filesystem::path folder_;
};

const IsolatedStateHome state_home;

}  // namespace
