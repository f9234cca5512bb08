#include "gtcmd/gt_file_naming.h"

#include <filesystem>

#include "app/workspace.h"
#include "gt/frame_file_name.h"

namespace velmora {

namespace {

// The media's own name for a merged file: the base name of a video or single image, the
// folder's name for an image folder.
const std::string& media_gt_name(const MediaSession& media) {
    return media.kind == MediaKind::ImageFolder ? media.folder_name : media.base_name;
}

}  // namespace

// Labels and patterns alternate, separated by '|', and "||" closes the list.
std::string gt_dialog_filter(GtFileType type) {
    return is_xml(type) ? "XML Files (*.xml)|*.xml|All Files (*.*)|*.*||"
                        : "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
}

std::string gt_root(const Workspace& ws) {
    // A configured root takes precedence over the folder of the media.
    const std::string& root =
        ws.config.gt_path_root.empty() ? ws.media.media_folder : ws.config.gt_path_root;
    return ensure_trailing_separator(root);
}

std::string gt_dialog_folder(const Workspace& ws) {
    return ws.gt_files.gt_folder.empty() ? gt_root(ws)
                                         : ensure_trailing_separator(ws.gt_files.gt_folder);
}

std::string default_merged_name(const Workspace& ws, GtFileType type) {
    const std::string extension(file_type_extension(type));
    const std::string& merged = ws.gt_files.merged_gt_path;
    if (!merged.empty()) {
        // Keeps the folder and name of the merged file in use and replaces just its last
        // extension: "/d/run.v2.xml" contributes "/d/" and "run.v2".
        return folder_of(merged) + std::filesystem::path(merged).stem().string() + extension;
    }
    const std::string& name = media_gt_name(ws.media);
    if (name.empty()) return {};
    return gt_root(ws) + name + extension;
}

// Unlike default_merged_name, this ignores the merged file in use and takes the root from the
// caller.
std::string automatic_merged_path(const Workspace& ws, const std::string& root, GtFileType type) {
    const std::string extension(file_type_extension(type));
    const std::string& name = media_gt_name(ws.media);
    if (name.empty()) return ws.media.base_name + extension;
    return root + name + extension;
}

std::string frame_file_path(const Workspace& ws, const std::string& folder, int frame,
                            GtFileType type) {
    const std::string name = frame_file_name(ws.media.kind, frame, ws.media.image_names, type);
    // An empty name must stay empty; joined with the folder it would look like a usable path.
    return name.empty() ? std::string() : folder + name;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The slash is kept: "/d/a.xml" gives "/d/", and a bare "a.xml" gives an empty string, to
    // which a name can still be appended.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace velmora
