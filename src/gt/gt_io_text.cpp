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

// A merged file names each record's frame by fn (videos) or iname (images). Reports and
// returns false when the format lacks the field the media needs.
bool has_frame_key(const GtIo& io, const GtFormat& format, MediaKind media_kind,
                   const char* prefix) {
    if (media_kind == MediaKind::Video && !format.has(F::Fn)) {
        io.report_gt_error("%s: format specifier 'fn' is missing!", prefix);
        return false;
    }
    const bool images =
        media_kind == MediaKind::SingleImage || media_kind == MediaKind::ImageFolder;
    if (images && !format.has(F::Iname)) {
        io.report_gt_error("%s: format specifier 'iname' is missing!", prefix);
        return false;
    }
    return true;
}

// The longest line write_record can give for `box`: every occurrence of every field counts,
// so a format may repeat a text field.
std::size_t line_bound(const GtFormat& format, const GtBox& box, std::string_view image_name) {
    std::size_t bound = 1;  // the line end
    for (const FormatSpecifier specifier : format.specifiers) {
        bound += format.delimiter.size();
        // clang-format off
        switch (specifier) {
            case F::Iname: bound += image_name.size(); break;
            case F::Cname: bound += box.label.size(); break;
            default: bound += kMaxNumberLength;
        }
        // clang-format on
    }
    return bound;
}

// Writes one line at `at`, which has room for line_bound characters; returns its end.
char* write_record(char* at, const GtFormat& format, const FrameGt& frame, int frame_number,
                   const GtBox& box, std::string_view image_name) {
    const auto copy = [&at](std::string_view text) {
        text.copy(at, text.size());
        at += text.size();
    };
    const bool one_character = format.delimiter.size() == 1;
    for (std::size_t k = 0; k < format.specifiers.size(); ++k) {
        if (k > 0 && one_character) {
            *at++ = format.delimiter.front();
        } else if (k > 0) {
            copy(format.delimiter);
        }
        const FormatSpecifier specifier = format.specifiers[k];
        // clang-format off
        switch (specifier) {
            case F::Fn: at = write_int(at, frame_number); break;
            case F::Iname: copy(image_name); break;
            case F::Cname: copy(box.label); break;
            case F::Classid: at = write_int(at, box.classid); break;
            case F::Id: at = write_int(at, box.id); break;
            case F::Difficult: at = write_int(at, box.difficult); break;
            default: at = write_coordinate(at, specifier, frame, box);
        }
        // clang-format on
    }
    *at++ = '\n';
    return at;
}

}  // namespace

int GtIo::parse_line(const GtFormat& format, std::span<const std::string_view> fields,
                     int& frame_number, std::string_view& image_name, GtBox& box) const {
    PixelFields pixels;
    FractionFields fractions;
    const std::size_t count = std::min(fields.size(), format.specifiers.size());
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view field = fields[k];
        const FormatSpecifier specifier = format.specifiers[k];
        // clang-format off
        switch (specifier) {
            case F::Fn: frame_number = parse_int_value(field); break;
            case F::Iname: image_name = field; break;
            case F::Cname: box.label.assign(field); break;
            case F::Classid: box.classid = parse_int_value(field); break;
            case F::Id: box.id = parse_int_value(field); break;
            case F::Difficult: box.difficult = parse_int_value(field); break;
            default:
                if (std::optional<int>* pixel = pixels.field(specifier)) {
                    *pixel = parse_int_value(field);
                } else if (float* fraction = fractions.field(specifier)) {
                    *fraction = static_cast<float>(parse_real_value(field));
                }
        }
        // clang-format on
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
    const std::size_t start = out.size();
    out.resize(start + line_bound(format, box, image_name));
    char* end = write_record(out.data() + start, format, frame, frame_number, box, image_name);
    out.resize(static_cast<std::size_t>(end - out.data()));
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
    if (!has_frame_key(*this, *format, media_kind, "Load failed")) return kGtStructureError;
    if (!check_media(media_kind, image_names, sequence)) return kGtContentError;
    const bool video = media_kind == MediaKind::Video;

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

int GtIo::save_text_merged(const TextSink& sink, int format_index, MediaKind media_kind,
                           const std::vector<std::string>& image_names,
                           const GtSequence& sequence) const {
    const GtFormat* format = require_format(format_index);
    if (format == nullptr) return kGtStructureError;
    if (!has_frame_key(*this, *format, media_kind, "Save failed")) return kGtStructureError;
    if (!check_media(media_kind, image_names, sequence)) return kGtContentError;
    const bool video = media_kind == MediaKind::Video;
    PieceBuffer buffer(sink);
    for (int i = 0; i < sequence.size(); ++i) {
        const FrameGt& frame = sequence[i];
        if (frame.empty()) continue;
        if (refuse_missing_image_size(frame, *format)) {
            return buffer.flush() ? kGtContentError : kGtSinkRefused;
        }
        const std::string_view image_name = video ? std::string_view() : image_names[i];
        for (const GtBox& box : frame.boxes()) {
            char* at = buffer.room(line_bound(*format, box, image_name));
            buffer.advance(write_record(at, *format, frame, i, box, image_name));
        }
        if (!buffer.flush_if_full()) return kGtSinkRefused;
    }
    return buffer.flush() ? kGtOk : kGtSinkRefused;
}

}  // namespace velmora
