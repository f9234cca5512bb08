#pragma once

#include <string>
#include <vector>

namespace velmora {

// The still images of a folder, as opening it as media lists them.
struct ImageListing {
    // File names in natural order (names that order alike by their bytes); folders and files
    // that are no images by their extension are left out.
    std::vector<std::string> names;
    // False when the folder could not be read to its end: `names` holds what was read.
    bool complete = true;
};

ImageListing list_image_folder(const std::string& folder);

// The order of an image folder: natural_less, and names it cannot tell apart ("a1.png" and
// "a01.png", "A.png" and "a.png") by their bytes, so that every listing gives one order.
bool image_order_less(const std::string& a, const std::string& b);

}  // namespace velmora
