#pragma once

#include <string_view>

namespace velmora {

// The kind of ground-truth file: the extension code (0 XML, 2 text) plus 1 when one file holds
// the whole media. The value is also the item index in the file-kind combo.
enum class GtFileType : int { XmlSeparate = 0, XmlMerged = 1, TxtSeparate = 2, TxtMerged = 3 };

constexpr int kXmlExtension = 0;
constexpr int kTxtExtension = 2;
constexpr int kGtFileTypeCount = 4;

constexpr GtFileType make_file_type(int extension_code, bool merged) {
    return static_cast<GtFileType>(extension_code + (merged ? 1 : 0));
}

constexpr bool is_separate(GtFileType type) {
    return type == GtFileType::XmlSeparate || type == GtFileType::TxtSeparate;
}

constexpr bool is_xml(GtFileType type) {
    return type == GtFileType::XmlSeparate || type == GtFileType::XmlMerged;
}

// The combo text: "*.xml | separate", "*.xml | merged", "*.txt | separate", "*.txt | merged".
std::string_view file_type_caption(GtFileType type);

// ".xml" or ".txt".
std::string_view file_type_extension(GtFileType type);

}  // namespace velmora
