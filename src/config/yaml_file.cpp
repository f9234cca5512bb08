/*
 * Loads a YAML file into memory, checks it and hands the text to OpenCV's parser. Nesting is
 * measured first, so text that is too deep never reaches the parser. A missing directive is then
 * put in front, and the lines this adds are subtracted again when a syntax error is reported. On
 * success the caller's storage is left open for reading keys.
 */
#include "config/yaml_file.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

#include <opencv2/core.hpp>

#include "config/yaml_nesting.h"

namespace velmora {

namespace {

constexpr std::string_view kDirective = "%YAML:1.0\n";

// OpenCV's YAML parser words a syntax error as "(<line>): <reason>", counting lines of the
// text it was given, and puts it in the exception's function field (4.6) or its message.
bool split_parse_error(std::string_view text, int& line, std::string_view& reason) {
    if (!text.starts_with('(')) return false;
    // For "(7): reason" this reads 7 and leaves `end` at the closing bracket, three characters
    // before the reason.
    const auto [end, failure] = std::from_chars(text.data() + 1, text.data() + text.size(), line);
    if (failure != std::errc() ||
        !std::string_view(end, text.data() + text.size()).starts_with("): ")) {
        return false;
    }
    reason = std::string_view(end + 3, text.data() + text.size());
    return true;
}

std::string parse_error_message(const std::string& path, const cv::Exception& e, int added_lines) {
    int line = 0;
    std::string_view reason;
    if (split_parse_error(e.func, line, reason) || split_parse_error(e.err, line, reason)) {
        return path + " line " + std::to_string(line - added_lines) + ": " + std::string(reason);
    }
    return path + ": " + (e.err.empty() ? std::string(e.what()) : e.err);
}

}  // namespace

bool open_yaml_file(const std::string& path, cv::FileStorage& storage, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open file " + path;
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    if (yaml_nesting_depth(text) > kMaxYamlNesting) {
        error = path + ": nested deeper than " + std::to_string(kMaxYamlNesting) + " levels";
        return false;
    }
    int added_lines = 0;
    if (!text.starts_with("%YAML")) {
        text.insert(0, kDirective);
        added_lines = 1;
    }
    try {
        // The MEMORY flag makes the first argument the YAML text itself instead of a file name.
        if (!storage.open(text, cv::FileStorage::READ | cv::FileStorage::MEMORY |
                                    cv::FileStorage::FORMAT_YAML)) {
            error = path + ": not a YAML file";
            return false;
        }
    } catch (const cv::Exception& e) {
        error = parse_error_message(path, e, added_lines);
        return false;
    }
    const cv::FileNode top = storage.root();
    // A root without content passes, so such a file counts as one that sets no keys. A list or a
    // single value at the top is refused, because keys could not be looked up in it.
    if (!top.isNone() && !top.isMap()) {
        storage.release();
        error = path + ": the top level is not a map of keys";
        return false;
    }
    return true;
}

std::string node_text(const cv::FileNode& node) {
    return node.isString() ? node.string() : std::string();
}

}  // namespace velmora
