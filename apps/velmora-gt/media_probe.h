#pragma once

#include <string>

#include "gt/gt_conversion.h"

namespace velmora::gt_command {

// Learns from a video file, a still image or a folder of images what a conversion needs:
// the media kind, the frames (images in natural name order) and how to read a frame's size.
// False with `error` set when the path is no media this program opens.
bool probe_media(const std::string& path, MediaFacts& media, std::string& error);

// Whether a file name has one of the still-image extensions (compared in lower case).
bool is_image_file(const std::string& name);

// The display order of image names: digit runs compare as numbers, letters without case.
bool natural_less(const std::string& a, const std::string& b);

}  // namespace velmora::gt_command
