/*
 * Opens ground-truth files as binary streams, turning away folders.
 */
#include "gt/gt_file_open.h"

#include <filesystem>

namespace velmora {

bool open_gt_file(const std::string& path, std::ifstream& in) {
    std::error_code error;
    // On some systems a folder opens as a stream and fails only when read.
    if (path.empty() || std::filesystem::is_directory(path, error)) return false;
    in.open(path, std::ios::binary);
    return static_cast<bool>(in);
}

}  // namespace velmora
