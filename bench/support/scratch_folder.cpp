#include "support/scratch_folder.h"

#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace velmora::bench {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& configuration) : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
    fs::current_path(path_);
    std::ofstream(path_ / "velmora.yml") << configuration;
}

ScratchFolder::~ScratchFolder() {
    fs::current_path(previous_);
    std::error_code error;
    fs::remove_all(path_, error);
}

}  // namespace velmora::bench
