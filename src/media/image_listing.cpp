#include "media/image_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "media/media_path.h"

namespace velmora {

bool image_order_less(const std::string& a, const std::string& b) {
    if (natural_less(a, b)) return true;
    if (natural_less(b, a)) return false;
    return a < b;
}

ImageListing list_image_folder(const std::string& folder) {
    namespace fs = std::filesystem;
    ImageListing listing;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // An entry whose kind cannot be told is taken for a file: reading it says what it is.
        std::error_code kind_error;
        if (it->is_directory(kind_error)) continue;
        const std::string name = it->path().filename().string();
        if (is_image_file(name)) listing.names.push_back(name);
    }
    listing.complete = !error;
    std::sort(listing.names.begin(), listing.names.end(), image_order_less);
    return listing;
}

}  // namespace velmora
