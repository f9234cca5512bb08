// Text lines of any registry format: one box per line, fields in data_fmt order.
#include <unordered_map>

#include "gt/box_checks.h"
#include "gt/box_derivation.h"
#include "gt/coordinate_values.h"
#include "gt/gt_io.h"
#include "gt/line_reader.h"
#include "gt/loaded_boxes.h"
#include "gt/text_fields.h"

namespace velmora {

namespace {

using F = FormatSpecifier;

char separator_of(const GtFormat& format) {
    // An empty delimiter separates at the terminating NUL, so the whole line is one field.
    return format.delimiter.empty() ? '\0' : format.delimiter.front();
}

// Reads every line of `in` as a record of `format`, handing each parsed box with its frame
// number and image name to `accept` (which returns a result code). Stops at the first error.
template <typename Accept>
int read_text_records(const GtIo& io, std::istream& in, const GtFormat& format, Accept&& accept) {
    LineReader reader(in);
    std::vector<std::string_view> fields;
    const char separator = separator_of(format);
    const int expected = static_cast<int>(format.specifiers.size());
    std::string_view line;
    for (;;) {
        const LineReader::Status status = reader.next(line);
        if (status == LineReader::Status::End) return kGtOk;
        if (status == LineReader::Status::TooLong) {
            io.report_gt_error("Load failed: line %lld is longer than %zu characters!",
                               reader.line_number(), LineReader::kMaxLineLength);
            return kGtStructureError;
        }
        if (line.empty()) continue;
        if (split_line(line, separator, fields) != expected) {
            io.report_gt_error("Load failed: format mismatch!");
            return kGtStructureError;
        }
        if (const int result = accept(fields); result != kGtOk) return result;
    }
}

}  // namespace

int GtIo::parse_line(const GtFormat& format, std::span<const std::string_view> fields,
                     int& frame_number, std::string_view& image_name, GtBox& box) const {
    PixelFields pixels;
    FractionFields fractions;
    const std::size_t count = std::min(fields.size(), format.specifiers.size());
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view field = fields[k];
        switch (format.specifiers[k]) {
            case F::Fn:
                frame_number = parse_int_value(field);
                break;
            case F::Iname:
                image_name = field;
                break;
            case F::Cname:
                box.label.assign(field);
                break;
            case F::Classid:
                box.classid = parse_int_value(field);
                break;
            case F::Id:
                box.id = parse_int_value(field);
                break;
            case F::Difficult:
                box.difficult = parse_int_value(field);
                break;
            case F::X1:
                pixels.x1 = parse_int_value(field);
                break;
            case F::Y1:
                pixels.y1 = parse_int_value(field);
                break;
            case F::W:
                pixels.w = parse_int_value(field);
                break;
            case F::H:
                pixels.h = parse_int_value(field);
                break;
            case F::X2:
                pixels.x2 = parse_int_value(field);
                break;
            case F::Y2:
                pixels.y2 = parse_int_value(field);
                break;
            case F::Cx:
                pixels.cx = parse_int_value(field);
                break;
            case F::Cy:
                pixels.cy = parse_int_value(field);
                break;
            case F::Nx1:
                fractions.nx1 = static_cast<float>(parse_real_value(field));
                break;
            case F::Ny1:
                fractions.ny1 = static_cast<float>(parse_real_value(field));
                break;
            case F::Nw:
                fractions.nw = static_cast<float>(parse_real_value(field));
                break;
            case F::Nh:
                fractions.nh = static_cast<float>(parse_real_value(field));
                break;
            case F::Nx2:
                fractions.nx2 = static_cast<float>(parse_real_value(field));
                break;
            case F::Ny2:
                fractions.ny2 = static_cast<float>(parse_real_value(field));
                break;
            case F::Ncx:
                fractions.ncx = static_cast<float>(parse_real_value(field));
                break;
            case F::Ncy:
                fractions.ncy = static_cast<float>(parse_real_value(field));
                break;
            case F::None:
                break;
        }
    }
    if (format.normalized) {
        complete_fraction_box(format.specifier_mask, fractions, box);
        if (const int result = check_fraction_box(*this, box); result != kGtOk) return result;
    } else {
        complete_pixel_box(pixels, box);
        if (const int result = check_pixel_box(*this, box); result != kGtOk) return result;
    }
    return finish_box(*this, format, box);
}

void GtIo::write_line(const GtFormat& format, const FrameGt& frame, int frame_number,
                      const GtBox& box, std::string& out, std::string_view image_name) const {
    for (std::size_t k = 0; k < format.specifiers.size(); ++k) {
        if (k > 0) out += format.delimiter;
        const FormatSpecifier specifier = format.specifiers[k];
        switch (specifier) {
            case F::Fn:
                append_int(out, frame_number);
                break;
            case F::Iname:
                out += image_name;
                break;
            case F::Cname:
                out += box.label;
                break;
            case F::Classid:
                append_int(out, box.classid);
                break;
            case F::Id:
                append_int(out, box.id);
                break;
            case F::Difficult:
                append_int(out, box.difficult);
                break;
            default:
                append_coordinate(out, specifier, frame, box);
                break;
        }
    }
    out += '\n';
}

int GtIo::load_text_separate(std::istream& in, int format_index, FrameGt& frame) const {
    const GtFormat* format = require_format(format_index);
    if (format == nullptr) return kGtStructureError;
    std::vector<GtBox> boxes;
    const int result = read_text_records(*this, in, *format, [&](const auto& fields) {
        int frame_number = -1;
        std::string_view image_name;
        GtBox box;
        const int parsed = parse_line(*format, fields, frame_number, image_name, box);
        if (parsed == kGtOk) boxes.push_back(std::move(box));
        return parsed;
    });
    if (result != kGtOk) return result;
    replace_frame_boxes(frame, std::move(boxes), format->normalized);
    return kGtOk;
}

int GtIo::save_text_separate(std::string& out, int format_index, int frame_number,
                             const FrameGt& frame, std::string_view image_name) const {
    const GtFormat* format = require_format(format_index);
    if (format == nullptr) return kGtStructureError;
    if (refuse_missing_image_size(frame, *format)) return kGtContentError;
    for (const GtBox& box : frame.boxes()) {
        write_line(*format, frame, frame_number, box, out, image_name);
    }
    return kGtOk;
}

int GtIo::load_text_merged(std::istream& in, int format_index, MediaKind media_kind,
                           const std::vector<std::string>& image_names,
                           GtSequence& sequence) const {
    const GtFormat* format = require_format(format_index);
    if (format == nullptr) return kGtStructureError;
    const bool video = media_kind == MediaKind::Video;
    if (video && !format->has(F::Fn)) {
        report_gt_error("Load failed: format specifier 'fn' is missing!");
        return kGtStructureError;
    }
    if (!video && media_kind != MediaKind::None && !format->has(F::Iname)) {
        report_gt_error("Load failed: format specifier 'iname' is missing!");
        return kGtStructureError;
    }
    if (!check_media(media_kind, image_names, sequence)) return kGtContentError;

    const FrameIndexByName frame_of_image = index_image_names(image_names);
    LoadedBoxes loaded;
    const int result = read_text_records(*this, in, *format, [&](const auto& fields) {
        int frame_number = -1;
        std::string_view image_name;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (format->specifiers[k] == F::Fn) frame_number = parse_int_value(fields[k]);
            if (format->specifiers[k] == F::Iname) image_name = fields[k];
        }
        int frame_index = frame_number;
        if (video) {
            if (!sequence.contains(frame_number)) {
                report_gt_error("Load failed: invalid frame number (%d)", frame_number);
                return static_cast<int>(kGtContentError);
            }
        } else {
            const auto found = frame_of_image.find(image_name);
            if (found == frame_of_image.end()) {
                const std::string name(image_name);
                report_gt_error("Load failed: invalid iname (%s)", name.c_str());
                return static_cast<int>(kGtContentError);
            }
            frame_index = found->second;
        }
        GtBox box;
        const int parsed = parse_line(*format, fields, frame_number, image_name, box);
        if (parsed == kGtOk) loaded.add(frame_index, std::move(box));
        return parsed;
    });
    if (result != kGtOk) return result;
    loaded.replace_sequence_boxes(sequence, format->normalized);
    return kGtOk;
}

int GtIo::save_text_merged(std::string& out, int format_index, MediaKind media_kind,
                           const std::vector<std::string>& image_names,
                           const GtSequence& sequence) const {
    const GtFormat* format = require_format(format_index);
    if (format == nullptr) return kGtStructureError;
    const bool video = media_kind == MediaKind::Video;
    if (video && !format->has(F::Fn)) {
        report_gt_error("Save failed: format specifier 'fn' is missing!");
        return kGtStructureError;
    }
    if (!video && media_kind != MediaKind::None && !format->has(F::Iname)) {
        report_gt_error("Save failed: format specifier 'iname' is missing!");
        return kGtStructureError;
    }
    if (!check_media(media_kind, image_names, sequence)) return kGtContentError;
    for (int i = 0; i < sequence.size(); ++i) {
        const FrameGt& frame = sequence[i];
        if (frame.empty()) continue;
        if (refuse_missing_image_size(frame, *format)) return kGtContentError;
        const std::string_view image_name = video ? std::string_view() : image_names[i];
        for (const GtBox& box : frame.boxes()) {
            write_line(*format, frame, i, box, out, image_name);
        }
    }
    return kGtOk;
}

}  // namespace velmora
