/*
 * Turns a file kind into its combo caption and its file name extension, both as views of string
 * literals that stay valid for the whole run.
 */
#include "gt/gt_file_type.h"

namespace velmora {

std::string_view file_type_caption(GtFileType type) {
    switch (type) {
        case GtFileType::XmlSeparate:
            return "*.xml | separate";
        case GtFileType::XmlMerged:
            return "*.xml | merged";
        case GtFileType::TxtSeparate:
            return "*.txt | separate";
        case GtFileType::TxtMerged:
            return "*.txt | merged";
    }
    // Reached only by a value cast from outside the four enumerators.
    return {};
}

std::string_view file_type_extension(GtFileType type) {
    return is_xml(type) ? ".xml" : ".txt";
}

}  // namespace velmora
