#include "config/app_config.h"

#include <cctype>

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
        if (value < 1'000'000'000'000LL) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

void read_text(const cv::FileStorage& fs, const char* key, std::string& value) {
    const cv::FileNode node = fs[key];
    if (!node.empty()) value = node_text(node);
}

void read_int(const cv::FileStorage& fs, const char* key, int& value) {
    const cv::FileNode node = fs[key];
    if (!node.empty()) value = static_cast<int>(node);
}

void read_hotkey(const cv::FileStorage& fs, const char* key, int& code) {
    code = parse_hotkey(node_text(fs[key]), code);
}

bool valid_color(const std::vector<int>& color) {
    if (color.size() != 3) return false;
    for (int component : color) {
        if (component < 0 || component > 255) return false;
    }
    return true;
}

void read_keys(const cv::FileStorage& fs, AppConfig& c) {
    read_text(fs, "media_path_root", c.media_path_root);
    read_text(fs, "gt_path_root", c.gt_path_root);
    if (const cv::FileNode node = fs["auto_gt_load"]; !node.empty()) {
        c.auto_gt_load = static_cast<int>(node) != 0;
    }
    read_int(fs, "pg_step_size", c.pg_step_size);
    read_int(fs, "min_object_size", c.min_object_size);
    read_int(fs, "box_line_width", c.box_line_width);
    if (const cv::FileNode node = fs["box_color"]; !node.empty()) {
        c.box_color.clear();
        node >> c.box_color;
    }
    if (const cv::FileNode node = fs["export_video_fps"]; !node.empty()) {
        c.export_video_fps = static_cast<double>(node);
    }
    read_text(fs, "export_video_codec", c.export_video_codec);
    read_text(fs, "export_image_format", c.export_image_format);
    read_int(fs, "highlight_width", c.highlight_width);
    read_int(fs, "cross_width", c.cross_width);

    if (c.export_video_codec.size() != 4) c.export_video_codec = "XVID";
    read_hotkey(fs, "hotkey_left", c.hotkey_left);
    read_hotkey(fs, "hotkey_right", c.hotkey_right);
    read_hotkey(fs, "hotkey_pgup", c.hotkey_pgup);
    read_hotkey(fs, "hotkey_pgdn", c.hotkey_pgdn);
    read_hotkey(fs, "hotkey_shift", c.hotkey_shift);
    read_hotkey(fs, "hotkey_ctrl", c.hotkey_ctrl);
    read_hotkey(fs, "hotkey_return", c.hotkey_return);
    if (!c.media_path_root.empty()) {
        c.media_path_root = ensure_trailing_separator(c.media_path_root);
    }
    if (!c.gt_path_root.empty()) c.gt_path_root = ensure_trailing_separator(c.gt_path_root);
    if (valid_color(c.box_color)) {
        c.box_draw_color = cv::Scalar(c.box_color[0], c.box_color[1], c.box_color[2], 0);
    }
}

}  // namespace

bool read_program_config(const std::string& file_name, AppConfig& config) {
    if (file_name.empty()) return false;
    cv::FileStorage fs;
    std::string error;
    if (!open_yaml_file(file_name, fs, error)) return false;
    AppConfig updated = config;
    try {
        read_keys(fs, updated);
    } catch (const cv::Exception&) {
        return false;
    }
    config = updated;
    return true;
}

int parse_hotkey(const std::string& text, int current) {
    long long code = 0;
    if (text.size() == 1 && text[0] >= 'a' && text[0] <= 'z') {
        code = text[0] - 32;
    } else if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z') {
        code = text[0];
    } else {
        code = leading_decimal(text);
    }
    return code >= 1 && code <= 254 ? static_cast<int>(code) : current;
}

std::string ensure_trailing_separator(const std::string& folder) {
    if (!folder.empty() && folder.back() == '/') return folder;
    return folder + '/';
}

}  // namespace velmora
