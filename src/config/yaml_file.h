#pragma once

#include <string>

#include <opencv2/core/persistence.hpp>

namespace velmora {

// Opens a hand-written YAML file for reading with cv::FileStorage. A file without the
// "%YAML:1.0" directive is read as if it had it. Returns false when the file cannot be
// read or parsed; `error` then says why (the parser's own reason for syntax errors).
bool open_yaml_file(const std::string& path, cv::FileStorage& storage, std::string& error);

// The node's text, or empty text when it is not a text scalar.
std::string node_text(const cv::FileNode& node);

}  // namespace velmora
