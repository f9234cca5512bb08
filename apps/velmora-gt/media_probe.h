#pragma once

#include <string>

#include "gt/gt_conversion.h"

namespace velmora::gt_command {

// Learns from a video file, a still image or a folder of images what a conversion needs:
// the media kind, the frames (images in natural name order) and how to read a frame's size.
// False with `error` set when the path is no media this program opens.
bool probe_media(const std::string& path, MediaFacts& media, std::string& error);

}  // namespace velmora::gt_command
