#pragma once

#include <string>
#include <vector>

#include <opencv2/core/types.hpp>

namespace velmora::bench {

// One object hand-labelled on some frames of a video: the frames in increasing order, and the
// object's box on each.
struct LabelledTarget {
    std::string video;  // file name, without folder
    std::string name;
    std::vector<int> frames;
    std::vector<cv::Rect_<float>> boxes;
};

// Reads a label file of lines "video target_name frame x y w h" ('#' starts a comment line).
// Targets come in the order of their first line; each target's frames must increase. An
// unreadable file or a bad line gives no targets and says why in `error`.
std::vector<LabelledTarget> readLabels(const std::string& path, std::string& error);

}  // namespace velmora::bench
