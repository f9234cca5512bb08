#pragma once

#include <string>

#include "gt/gt_file_type.h"

namespace velmora {

struct Workspace;

// Where the ground-truth commands look for files and what their dialogs offer.

// The file dialogs' filter for a kind: XML files or text files, then all files.
std::string gt_dialog_filter(GtFileType type);

// The root of the media's ground truth: `gt_path_root`, or the media's own folder when that
// is empty; ends with '/'.
std::string gt_root(const Workspace& ws);

// Where the folder pickers start: the current ground-truth folder, else the root.
std::string gt_dialog_folder(const Workspace& ws);

// The merged file a dialog offers: the current merged file's folder and base name with the
// kind's extension; else the root with the media base name (a video or single image) or the
// folder's name (an image folder); else nothing.
std::string default_merged_name(const Workspace& ws, GtFileType type);

// The merged file the automatic load reads: `root` with the media base name or the folder's
// name and the kind's extension; without either name, the base name and extension alone.
std::string automatic_merged_path(const Workspace& ws, const std::string& root, GtFileType type);

// The separate file of `frame` in `folder` (ending with '/'), empty for an image whose name
// has no full stop.
std::string frame_file_path(const Workspace& ws, const std::string& folder, int frame,
                            GtFileType type);

// The folder of a file path, ending with '/'.
std::string folder_of(const std::string& path);

}  // namespace velmora
