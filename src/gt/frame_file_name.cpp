/*
 * Builds a per-frame file name from the frame number or the image's name.
 */
#include "gt/frame_file_name.h"

#include <cstdio>

namespace velmora {

std::string frame_file_name(MediaKind media_kind, int frame,
                            const std::vector<std::string>& image_names, GtFileType file_type) {
    const std::string extension(file_type_extension(file_type));
    if (media_kind == MediaKind::Video) {
        char digits[16];
        // Eight digits is a minimum; the buffer has room for any int.
        std::snprintf(digits, sizeof digits, "%08d", frame);
        return digits + extension;
    }
    // A frame outside the list also gives an empty name, which callers must check.
    if (frame < 0 || frame >= static_cast<int>(image_names.size())) return {};
    const std::string& image = image_names[frame];
    const std::size_t dot = image.rfind('.');
    if (dot == std::string::npos) return {};
    return image.substr(0, dot) + extension;
}

}  // namespace velmora
