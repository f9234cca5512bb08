#include "config/app_config.h"

#include <cctype>
#include <fstream>
#include <limits>

#include <opencv2/core.hpp>

#include "config/yaml_file.h"

namespace velmora {

namespace {

// Optional sign and leading decimal digits; anything else ends the number. Values far
// outside the key-code range saturate instead of overflowing.
long long leading_decimal(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Once the value reaches 10^12, further digits are consumed but not added, so it stays
        // below 10^13 and cannot overflow.
        if (value < 1'000'000'000'000LL) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

bool valid_color(const std::vector<int>& color) {
    if (color.size() != 3) return false;
    for (int component : color) {
        if (component < 0 || component > 255) return false;
    }
    return true;
}

// Reads the program keys one by one. A value that does not fit its key leaves the key as it
// was and is named in `problems`.
class KeyReader {
  public:
    // Only references are kept, so the storage, the file name and the problem list must outlive
    // the reader.
    KeyReader(const cv::FileStorage& fs, const std::string& file_name,
              std::vector<std::string>& problems)
        : fs_(fs), file_name_(file_name), problems_(problems) {}

    void text(const char* key, std::string& value) {
        const cv::FileNode node = fs_[key];
        if (node.empty()) return;
        if (!node.isString()) return ignore(key, "not text");
        value = node.string();
    }

    void integer(const char* key, int& value) {
        const cv::FileNode node = number(key);
        if (node.empty()) return;
        // The range is tested on a double, because a real such as 1e12 does not fit the int taken
        // below.
        const double read = static_cast<double>(node);
        if (read < std::numeric_limits<int>::min() || read > std::numeric_limits<int>::max()) {
            return ignore(key, "out of range");
        }
        value = static_cast<int>(node);
    }

    void non_negative(const char* key, int& value, const char* why) {
        int read = value;
        integer(key, read);
        if (read < 0) return ignore(key, why);
        value = read;
    }

    void flag(const char* key, bool& value) {
        // Starting from the current value lets an absent or rejected key leave the flag unchanged.
        // Any number other than 0 turns it on, so 2 counts as true.
        int number = value ? 1 : 0;
        integer(key, number);
        value = number != 0;
    }

    void real(const char* key, double& value) {
        const cv::FileNode node = number(key);
        if (!node.empty()) value = static_cast<double>(node);
    }

    void color(const char* key, std::vector<int>& value) {
        const cv::FileNode node = fs_[key];
        if (node.empty()) return;
        std::vector<int> color;
        if (node.isSeq()) {
            for (const cv::FileNode& component : node) {
                if (component.isInt()) color.push_back(static_cast<int>(component));
            }
        }
        // Components that are not whole numbers were skipped above, so the sizes must be compared:
        // [0, x, 255, 0] leaves three valid numbers but has four entries, and is refused.
        if (!node.isSeq() || color.size() != node.size() || !valid_color(color)) {
            return ignore(key, "needs three whole numbers 0..255 such as [0, 255, 0]");
        }
        value = color;
    }

    // A code that is not four characters long gives "XVID".
    void codec(const char* key, std::string& value) {
        const cv::FileNode node = fs_[key];
        if (node.empty()) return;
        // A number or a list gives empty text here and so also ends as XVID. Unlike the other
        // keys, a bad value replaces the earlier one.
        value = node_text(node);
        if (value.size() == 4) return;
        value = "XVID";
        ignore(key, "needs four characters such as MJPG; XVID is used");
    }

    void hotkey(const char* key, int& code) {
        const cv::FileNode node = fs_[key];
        if (node.empty()) return;
        // The fallback 0 is no valid code, so it marks text that names no key. An unquoted 37 is a
        // number node, gives empty text and is refused, while a quoted "37" is accepted.
        const int named = parse_hotkey(node_text(node), 0);
        if (named == 0) return ignore(key, "names no key: write a letter or a quoted code 1..254");
        code = named;
    }

  private:
    // The key's node when it holds a number; an empty node when it is absent or holds none.
    cv::FileNode number(const char* key) {
        const cv::FileNode node = fs_[key];
        if (node.empty() || node.isInt() || node.isReal()) return node;
        ignore(key, "not a number");
        // The problem is already noted, so callers treat this like an absent key and add nothing.
        return cv::FileNode();
    }

    void ignore(const char* key, const char* why) {
        problems_.push_back(file_name_ + ": " + key + " ignored: " + why);
    }

    const cv::FileStorage& fs_;
    const std::string& file_name_;
    std::vector<std::string>& problems_;
};

void read_keys(KeyReader& read, AppConfig& c) {
    read.text("media_path_root", c.media_path_root);
    read.text("gt_path_root", c.gt_path_root);
    read.flag("auto_gt_load", c.auto_gt_load);
    read.integer("pg_step_size", c.pg_step_size);
    read.integer("min_object_size", c.min_object_size);
    read.integer("box_line_width", c.box_line_width);
    read.color("box_color", c.box_color);
    read.real("export_video_fps", c.export_video_fps);
    read.codec("export_video_codec", c.export_video_codec);
    read.text("export_image_format", c.export_image_format);
    read.integer("highlight_width", c.highlight_width);
    read.integer("cross_width", c.cross_width);
    read.hotkey("hotkey_left", c.hotkey_left);
    read.hotkey("hotkey_right", c.hotkey_right);
    read.hotkey("hotkey_pgup", c.hotkey_pgup);
    read.hotkey("hotkey_pgdn", c.hotkey_pgdn);
    read.hotkey("hotkey_shift", c.hotkey_shift);
    read.hotkey("hotkey_ctrl", c.hotkey_ctrl);
    read.hotkey("hotkey_return", c.hotkey_return);
    read.non_negative("frame_cache_mb", c.frame_cache_mb, "needs a number of megabytes, 0 or more");
    if (!c.media_path_root.empty()) {
        c.media_path_root = ensure_trailing_separator(c.media_path_root);
    }
    if (!c.gt_path_root.empty()) c.gt_path_root = ensure_trailing_separator(c.gt_path_root);
    if (valid_color(c.box_color)) {
        c.box_draw_color = cv::Scalar(c.box_color[0], c.box_color[1], c.box_color[2], 0);
    }
}

}  // namespace

bool read_program_config(const std::string& file_name, AppConfig& config,
                         std::vector<std::string>& problems) {
    // A missing or unreadable file is said by the format registry's reader of the same file.
    if (file_name.empty() || !std::ifstream(file_name)) return false;
    cv::FileStorage fs;
    std::string error;
    if (!open_yaml_file(file_name, fs, error)) {
        problems.push_back(error);
        return false;
    }
    KeyReader reader(fs, file_name, problems);
    read_keys(reader, config);
    return true;
}

bool read_program_config(const std::string& file_name, AppConfig& config) {
    std::vector<std::string> problems;
    return read_program_config(file_name, config, problems);
}

int parse_hotkey(const std::string& text, int current) {
    long long code = 0;
    if (text.size() == 1 && text[0] >= 'a' && text[0] <= 'z') {
        // In ASCII a small letter lies 32 above its capital, so "a" gives 97 - 32 = 65, the same
        // code as "A".
        code = text[0] - 32;
    } else if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z') {
        code = text[0];
    } else {
        // A single digit comes here too, so "7" means code 7, not the character's own code. "300"
        // is read in full, then falls outside the range and yields `current`.
        code = leading_decimal(text);
    }
    return code >= 1 && code <= 254 ? static_cast<int>(code) : current;
}

std::string ensure_trailing_separator(const std::string& folder) {
    if (!folder.empty() && folder.back() == '/') return folder;
    return folder + '/';
}

}  // namespace velmora
