#pragma once

#include <string>

namespace velmora {

// The parts of a media path that window names, titles and ground-truth file names are
// built from.
struct MediaPath {
    std::string folder;       // everything before the last '/', empty when there is none
    std::string folder_name;  // the last component of `folder`, empty when it has no '/'
    std::string file_name;    // everything after the last '/'
    std::string base_name;    // file name before its last dot (the whole name without a dot)
    std::string extension;    // after the last dot of the file name, empty without a dot
};

MediaPath split_media_path(const std::string& path);

// Whether the path names a still image by its extension (compared in lower case). Paths
// shorter than five characters never do.
bool is_image_file(const std::string& path);

// Natural order of image file names: runs of digits compare by their value, letters without
// regard to case, and a name starting with a digit before one that does not.
bool natural_less(const std::string& a, const std::string& b);

// The name the picker gives a chosen folder: its last component, empty for the root.
std::string picked_folder_name(const std::string& folder);

// The image window's name for media in a folder of this name: the name itself, or "imglist"
// for the root folder, which has none.
std::string window_name_for_folder(const std::string& folder_name);

}  // namespace velmora
