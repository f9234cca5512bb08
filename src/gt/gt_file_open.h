#pragma once

#include <fstream>
#include <string>

namespace velmora {

// Opens a ground-truth file for reading. False for an empty path, a missing file, or a folder
// standing where the file is expected: loads skip such frames.
bool open_gt_file(const std::string& path, std::ifstream& in);

}  // namespace velmora
