#pragma once

#include <string>

namespace velmora {

struct ViewSession;

// "as Images..": asks for a folder (starting in the folder of the current ground truth
// `gt_folder`, else the configured ground-truth root) and writes the frames into it as image files
// with the configured drawing mode: images under their own names, video frames as "%08d." plus the
// configured image format. Does nothing without media.
void save_as_images(ViewSession& ws, const std::string& gt_folder);

// The file name of exported video frame `frame`: "00000012.png" for frame 12 and "png".
std::string exported_frame_name(int frame, const std::string& image_format);

}  // namespace velmora
