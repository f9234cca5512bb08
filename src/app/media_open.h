#pragma once

#include <string>

namespace velmora {

struct Workspace;

// "Open Video ...": asks for a video or a single image and opens it. Unsaved ground truth of
// the previous media is dropped only when the user agrees.
void open_video(Workspace& ws);

// "Open Image Folder ...": asks for a folder and opens its images in natural name order.
void open_image_folder(Workspace& ws);

}  // namespace velmora
