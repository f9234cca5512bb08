#pragma once

#include <string>

#include <opencv2/core/persistence.hpp>

namespace velmora {

// Collections of a configuration file may nest this deep; a deeper file is refused unread.
inline constexpr int kMaxYamlNesting = 256;

// Opens a hand-written YAML file for reading with cv::FileStorage. A file without the
// "%YAML:1.0" directive is read as if it had it. Returns false when the file cannot be read,
// nests deeper than kMaxYamlNesting, does not parse or holds no map of keys; `error` then says
// why in words that name the file: "cannot open file <path>" when it cannot be read,
// "<path> line <n>: <the parser's reason>" for a syntax error.
bool open_yaml_file(const std::string& path, cv::FileStorage& storage, std::string& error);

// The node's text, or empty text when it is not a text scalar.
std::string node_text(const cv::FileNode& node);

}  // namespace velmora
