#pragma once

#include <optional>
#include <string>

#include <opencv2/core/mat.hpp>

namespace velmora {

// What ground-truth files record of a frame's image.
struct ImageFacts {
    int width = 0;
    int height = 0;
    int depth = 0;  // channels
};

ImageFacts facts_of(const cv::Mat& image);

// The facts of the still image at `path`, decoded as the frame would be; none when it cannot
// be read.
std::optional<ImageFacts> read_image_facts(const std::string& path);

}  // namespace velmora
