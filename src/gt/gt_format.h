#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gt/classes_set.h"
#include "gt/format_specifier.h"
#include "gt/gt_file_type.h"

namespace velmora {

// One ground-truth format of the registry: the fields of a box record, the classes that name
// class ids, the text delimiter and the file kind it starts with.
struct GtFormat {
    std::string name;
    ClassesSet classes;
    std::vector<std::string> data_fmt;        // tokens as written, in field order
    std::vector<FormatSpecifier> specifiers;  // one per data_fmt entry
    SpecifierMask specifier_mask = 0;
    bool bbox_defined = false;  // the fields fix both the horizontal and the vertical extent
    bool normalized = false;    // the fields are fractions of the image size
    bool mixed = false;         // pixel and fractional fields both occur
    std::string delimiter = ",";
    int pixel_origin = 0;  // 1: x1, y1, cx, cy count pixels from 1, as the VOC devkit does
    std::string header;    // when not empty, the first line of every text file
    GtFileType file_type = GtFileType::XmlSeparate;
    bool fixed_filetype = false;

    bool has(FormatSpecifier specifier) const { return velmora::has(specifier_mask, specifier); }
    bool has_frame_number() const { return (specifier_mask & kFrameNumberSpecifiers) != 0; }
    // The text a constant field (specifier Const) at position k writes.
    std::string_view constant(std::size_t k) const {
        return std::string_view(data_fmt[k]).substr(kConstPrefix.size());
    }
};

// Derives specifiers, specifier_mask, bbox_defined, normalized and mixed from data_fmt.
// A mixed format keeps its normalized flag.
void derive_format_flags(GtFormat& format);

// The built-in formats, used when the configuration file cannot be used.
GtFormat pascal_voc_format();
GtFormat darknet_yolo_format();

}  // namespace velmora
