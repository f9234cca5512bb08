#include "config/yaml_file.h"

#include <fstream>
#include <sstream>

#include <opencv2/core.hpp>

namespace velmora {

bool open_yaml_file(const std::string& path, cv::FileStorage& storage, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "the file cannot be opened";
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    if (text.compare(0, 5, "%YAML") != 0) text = "%YAML:1.0\n" + text;
    try {
        if (!storage.open(text, cv::FileStorage::READ | cv::FileStorage::MEMORY |
                                    cv::FileStorage::FORMAT_YAML)) {
            error = "the file is not valid YAML";
            return false;
        }
    } catch (const cv::Exception& e) {
        error = e.err.empty() ? e.what() : e.err;
        return false;
    }
    return true;
}

std::string node_text(const cv::FileNode& node) {
    return node.isString() ? node.string() : std::string();
}

}  // namespace velmora
