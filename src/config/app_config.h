#pragma once

#include <string>
#include <vector>

#include <opencv2/core/types.hpp>

#include "platform/key_codes.h"

namespace velmora {

// The program keys of "velmora.yml" with their defaults. A re-read overwrites only the
// keys present in the file, so a removed key keeps its last value.
struct AppConfig {
    std::string media_path_root;
    std::string gt_path_root;
    bool auto_gt_load = false;
    int pg_step_size = 30;
    int min_object_size = 10;
    int box_line_width = 2;
    std::vector<int> box_color = {0, 255, 0};              // as read from the file
    cv::Scalar box_draw_color = cv::Scalar(0, 255, 0, 0);  // colour of boxes without an ID
    double export_video_fps = 10.0;
    std::string export_video_codec = "XVID";
    std::string export_image_format = "png";
    int highlight_width = 2;
    int cross_width = 1;
    int hotkey_left = 'A';
    int hotkey_right = 'D';
    int hotkey_pgup = 'Q';
    int hotkey_pgdn = 'E';
    int hotkey_shift = 'S';
    int hotkey_ctrl = 'W';
    int hotkey_return = keys::kSpace;
    // Megabytes of decoded frames kept for showing again; 0 keeps none.
    int frame_cache_mb = 512;
};

// Reads the program keys of the configuration file into `config` and shows no message.
// A key whose value does not fit it keeps its value, and `problems` gets a line naming the
// key and why. Returns false with `config` untouched when the name is empty or the file cannot
// be used; `problems` then says why, except for a missing file, which is no problem.
bool read_program_config(const std::string& file_name, AppConfig& config,
                         std::vector<std::string>& problems);
// The same, for callers that tell the user nothing.
bool read_program_config(const std::string& file_name, AppConfig& config);

// Key code named by a hotkey text ("a", "A", "37"), or `current` when it names none in 1..254.
int parse_hotkey(const std::string& text, int current);

// Appends '/' unless the path already ends with it; an empty path becomes "/".
std::string ensure_trailing_separator(const std::string& folder);

}  // namespace velmora
