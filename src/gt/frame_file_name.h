#pragma once

#include <string>
#include <vector>

#include "annotation/media_kind.h"
#include "gt/gt_file_type.h"

namespace velmora {

// The name of the separate ground-truth file of one frame: for a video the frame index with
// eight digits ("00000012.xml"), for images the image's name up to its last full stop
// ("0001.txt" for "0001.jpg"). Empty for an image name without a full stop: such an image has
// no separate file.
std::string frame_file_name(MediaKind media_kind, int frame,
                            const std::vector<std::string>& image_names, GtFileType file_type);

}  // namespace velmora
