#pragma once

#include <string>

namespace velmora {

struct Workspace;

// "Open Video ...": asks for a video or a single image and opens it. Unsaved ground truth of
// the previous media is dropped only when the user agrees.
void open_video(Workspace& ws);

// "Open Image Folder ...": asks for a folder and opens its images in natural name order.
void open_image_folder(Workspace& ws);

// The name the picker gives a chosen folder: its last component, empty for the root.
std::string picked_folder_name(const std::string& folder);

// The image window's name for media in a folder of this name: the name itself, or "imglist"
// for the root folder, which has none.
std::string window_name_for_folder(const std::string& folder_name);

}  // namespace velmora
