/*
 * Builds the two built-in formats and derives the lookup data that loading and saving rely on. The
 * tokens in data_fmt are the source: derive_format_flags turns them into specifiers, a mask and
 * flags, and has to run again whenever the tokens change.
 */
#include "gt/gt_format.h"

namespace velmora {

namespace {

using F = FormatSpecifier;

// Whether the fields fix one extent of a box: `size`, `low`, `high`, `centre` are the pixel
// specifiers of that axis and the n-prefixed ones their fractional counterparts.
bool extent_known(SpecifierMask m, F size, F nsize, F low, F nlow, F high, F nhigh, F centre,
                  F ncentre) {
    // A size needs one position to place it: x1 with w fixes the axis, w alone does not.
    if (has(m, size) || has(m, nsize)) {
        return has(m, low) || has(m, high) || has(m, centre) || has(m, nlow) || has(m, nhigh) ||
               has(m, ncentre);
    }
    // A centre and one edge give half the size: ncx 0.5 with nx2 0.6 means a width of 0.2.
    if (has(m, centre) || has(m, ncentre)) {
        return has(m, low) || has(m, high) || has(m, nlow) || has(m, nhigh);
    }
    return (has(m, low) || has(m, nlow)) && (has(m, high) || has(m, nhigh));
}

GtFormat built_in(std::string name, ClassesSet classes, std::vector<std::string> data_fmt,
                  std::string delimiter, GtFileType file_type) {
    GtFormat format;
    format.name = std::move(name);
    format.classes = std::move(classes);
    format.data_fmt = std::move(data_fmt);
    format.delimiter = std::move(delimiter);
    format.file_type = file_type;
    format.fixed_filetype = true;
    derive_format_flags(format);
    return format;
}

}  // namespace

void derive_format_flags(GtFormat& format) {
    format.specifiers.clear();
    format.specifier_mask = 0;
    // Unsupported tokens become None and keep their place, so position k means the same field in
    // specifiers and data_fmt; GtIo::validate_format names the faulty token by that position.
    for (const std::string& token : format.data_fmt) {
        const FormatSpecifier specifier = parse_specifier(token);
        format.specifiers.push_back(specifier);
        format.specifier_mask |= bit(specifier);
    }
    const SpecifierMask m = format.specifier_mask;
    const bool ordinary = (m & kOrdinarySpecifiers) != 0;
    const bool normalized = (m & kNormalizedSpecifiers) != 0;
    if (ordinary && normalized) {
        format.mixed = true;
        // Makes validate_format refuse a mixed format, whatever its fields would fix.
        format.bbox_defined = false;
        return;
    }
    format.mixed = false;
    format.normalized = normalized;
    format.bbox_defined =
        extent_known(m, F::W, F::Nw, F::X1, F::Nx1, F::X2, F::Nx2, F::Cx, F::Ncx) &&
        extent_known(m, F::H, F::Nh, F::Y1, F::Ny1, F::Y2, F::Ny2, F::Cy, F::Ncy);
}

GtFormat pascal_voc_format() {
    return built_in("pascal voc", voc_classes_set(), {"cname", "difficult", "x1", "y1", "x2", "y2"},
                    ",", GtFileType::XmlSeparate);
}

GtFormat darknet_yolo_format() {
    return built_in("darknet yolo", coco_classes_set(), {"classid", "ncx", "ncy", "nw", "nh"}, " ",
                    GtFileType::TxtSeparate);
}

}  // namespace velmora
