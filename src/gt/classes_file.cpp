/*
 * Loads class names so that a name's index is its class id, and resolves paths written in a
 * configuration file.
 */
#include "gt/classes_file.h"

#include <filesystem>
#include <fstream>
#include <string_view>

namespace velmora {

bool read_classes_file(const std::string& path, std::vector<std::string>& names,
                       std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    // A directory can open as a stream on Linux and fail only when read, hence the separate test.
    if (!in || std::filesystem::is_directory(path)) {
        problem = "cannot read " + path;
        return false;
    }
    names.clear();
    std::string line;
    while (std::getline(in, line)) {
        if (names.empty() && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        names.push_back(line);
    }
    if (in.bad()) {
        problem = "cannot read " + path;
        return false;
    }
    // Only the tail is trimmed: the lines a, empty, b, empty leave three names, with b still at 2.
    while (!names.empty() && names.back().empty())
        names.pop_back();
    if (names.empty()) {
        problem = path + " holds no class names";
        return false;
    }
    return true;
}

std::string path_beside(const std::string& config_path, const std::string& path) {
    const std::filesystem::path written(path);
    if (written.is_absolute()) return path;
    return (std::filesystem::path(config_path).parent_path() / written).string();
}

}  // namespace velmora
