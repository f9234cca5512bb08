// Text lines of any registry format: one box per line, fields in data_fmt order.
#include <cstdint>
#include <unordered_map>

#include "gt/box_checks.h"
#include "gt/box_derivation.h"
#include "gt/coordinate_values.h"
#include "gt/gt_io.h"
#include "gt/line_reader.h"
#include "gt/loaded_boxes.h"
#include "gt/record_checks.h"
#include "gt/text_fields.h"

namespace velmora {

namespace {

using F = FormatSpecifier;

// The values one text line gives, before its box is completed.
struct TextRecord {
    long long frame_number = -1;    // counted from 0
    long long written_number = -1;  // as the fn or fn1 field gives it
    std::string_view image_name;
    GtBox box;
    PixelFields pixels;
    FractionFields fractions;
};

bool is_position(FormatSpecifier specifier) {
    return specifier == F::X1 || specifier == F::Y1 || specifier == F::Cx || specifier == F::Cy;
}

// Reads the fields of one line into `record`. A numeric field that is not wholly a number of
// its kind is a mismatch of the line and the format, reported with its line (when > 0).
int read_fields(const GtIo& io, const GtFormat& format, std::span<const std::string_view> fields,
                long long line_number, TextRecord& record) {
    const std::size_t count = std::min(fields.size(), format.specifiers.size());
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view field = fields[k];
        const FormatSpecifier specifier = format.specifiers[k];
        bool number = true;
        const auto integer = [&](auto&& store) {
            if (const std::optional<int> value = parse_int_field(field)) {
                store(*value);
            } else {
                number = false;
            }
        };
        // clang-format off
        switch (specifier) {
            case F::Fn: integer([&](int v) { record.frame_number = record.written_number = v; }); break;
            case F::Fn1:
                integer([&](int v) { record.written_number = v; record.frame_number = v - 1LL; });
                break;
            case F::Iname: record.image_name = field; break;
            case F::Cname: record.box.label.assign(field); break;
            case F::Classid: integer([&](int v) { record.box.classid = v; }); break;
            case F::Id: integer([&](int v) { record.box.id = v; }); break;
            case F::Difficult: integer([&](int v) { record.box.difficult = v; }); break;
            case F::Const: break;
            default:
                if (std::optional<std::int64_t>* pixel = record.pixels.field(specifier)) {
                    const std::int64_t origin = is_position(specifier) ? format.pixel_origin : 0;
                    integer([&](int v) { *pixel = v - origin; });
                } else if (float* fraction = record.fractions.field(specifier)) {
                    const std::optional<double> value = parse_real_field(field);
                    if (value) *fraction = static_cast<float>(*value);
                    number = value.has_value();
                }
        }
        // clang-format on
        if (number) continue;
        constexpr int kShown = 40;
        const std::string token = format.data_fmt[k];
        const int shown = static_cast<int>(std::min<std::size_t>(field.size(), kShown));
        const char* more = field.size() > kShown ? "..." : "";
        if (line_number > 0) {
            io.report_gt_error(
                "Load failed: format mismatch! Line %lld, field %zu (%s): '%.*s%s' "
                "is not a number.",
                line_number, k + 1, token.c_str(), shown, field.data(), more);
        } else {
            io.report_gt_error(
                "Load failed: format mismatch! Field %zu (%s): '%.*s%s' is not a "
                "number.",
                k + 1, token.c_str(), shown, field.data(), more);
        }
        return kGtStructureError;
    }
    return kGtOk;
}

// Completes and checks the box of a record whose fields were read.
int complete_record(const GtIo& io, const GtFormat& format, TextRecord& record) {
    if (format.normalized) {
        complete_fraction_box(format.specifier_mask, record.fractions, record.box);
        if (const int result = check_fraction_box(io, record.box); result != kGtOk) return result;
    } else {
        if (const int result = set_pixel_box(io, record.pixels, record.box); result != kGtOk) {
            return result;
        }
    }
    return finish_box(io, format, record.box);
}

// Reads every line of `in` as a record of `format`, handing the fields of each with its line
// number to `accept` (which returns a result code). A first line equal to the format's header
// is skipped. Stops at the first error.
template <typename Accept>
int read_text_records(const GtIo& io, std::istream& in, const GtFormat& format, Accept&& accept) {
    LineReader reader(in);
    std::vector<std::string_view> fields;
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
        if (reader.line_number() == 1 && !format.header.empty() && line == format.header) continue;
        if (line.find('\0') != std::string_view::npos) {
            io.report_gt_error("Load failed: format mismatch! Line %lld holds a NUL byte.",
                               reader.line_number());
            return kGtStructureError;
        }
        if (split_line(line, format.delimiter, fields) != expected) {
            io.report_gt_error("Load failed: format mismatch!");
            return kGtStructureError;
        }
        if (const int result = accept(fields, reader.line_number()); result != kGtOk) {
            return result;
        }
    }
}

bool is_image_media(MediaKind media_kind) {
    return media_kind == MediaKind::SingleImage || media_kind == MediaKind::ImageFolder;
}

// A merged file names each record's frame by a frame number (fn or fn1) or, for images, by
// iname. Reports and returns false when the format has neither that the media allows.
bool has_frame_key(const GtIo& io, const GtFormat& format, MediaKind media_kind,
                   const char* prefix) {
    if (media_kind == MediaKind::Video && !format.has_frame_number()) {
        io.report_gt_error("%s: format specifier 'fn' is missing!", prefix);
        return false;
    }
    if (is_image_media(media_kind) && !format.has(F::Iname) && !format.has_frame_number()) {
        io.report_gt_error("%s: format specifier 'iname' is missing!", prefix);
        return false;
    }
    return true;
}

// The longest line write_record gives for a format: fixed room for numbers, constants and
// delimiters, plus the label and the image name as often as the format writes them (a format
// may repeat a text field).
struct LineBound {
    explicit LineBound(const GtFormat& format) {
        for (std::size_t k = 0; k < format.specifiers.size(); ++k) {
            fixed += format.delimiter.size();
            // clang-format off
            switch (format.specifiers[k]) {
                case F::Iname: ++names; break;
                case F::Cname: ++labels; break;
                case F::Const: fixed += format.constant(k).size(); break;
                default: fixed += kMaxNumberLength;
            }
            // clang-format on
        }
    }
    std::size_t of(const GtBox& box, std::string_view image_name) const {
        return fixed + labels * box.label.size() + names * image_name.size();
    }

    std::size_t fixed = 1;  // the line end
    std::size_t labels = 0;
    std::size_t names = 0;
};

// Whether a box's own values can keep a record of `format` on `frame` from reading back as
// written; formats of numbers only from frames in pixels cannot.
bool records_need_checks(const GtFormat& format, const FrameGt& frame) {
    const SpecifierMask texts = bit(F::Cname) | bit(F::Iname);
    const bool fractions_of_fractions =
        (format.specifier_mask & kNormalizedSpecifiers) != 0 && frame.normalized();
    return (format.specifier_mask & (texts | kOrdinarySpecifiers)) != 0 || fractions_of_fractions;
}

// Writes one line at `at`, which has room for LineBound characters; returns its end.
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
            case F::Fn1: at = write_int(at, frame_number + 1LL); break;
            case F::Iname: copy(image_name); break;
            case F::Cname: copy(box.label); break;
            case F::Classid: at = write_int(at, box.classid); break;
            case F::Id: at = write_int(at, box.id); break;
            case F::Difficult: at = write_int(at, box.difficult); break;
            case F::Const: copy(format.constant(k)); break;
            default: at = write_coordinate(at, specifier, frame, box, format.pixel_origin);
        }
        // clang-format on
    }
    *at++ = '\n';
    return at;
}

// Reports and returns true when the format's own texts cannot be written.
bool refuse_format_texts(const GtIo& io, const GtFormat& format) {
    const std::string problem = unwritable_format_texts(format);
    if (problem.empty()) return false;
    io.report_gt_error("Save failed: %s", problem.c_str());
    return true;
}

// Checks and writes the records of one frame through `room` (which gives space for a number
// of characters) and `advance` (which marks the end of what was written, and returns false
// when the text cannot be taken). Reports and returns kGtContentError at the first record its
// reader would not read back as written, kGtSinkRefused when `advance` fails.
template <typename Room, typename Advance>
int write_frame_records(const GtIo& io, const GtFormat& format, const FrameGt& frame,
                        int frame_number, std::string_view image_name, Room&& room,
                        Advance&& advance) {
    const RecordPlace place{frame_number, image_name};
    const LineBound bound(format);
    const bool checked = records_need_checks(format, frame);
    for (const GtBox& box : frame.boxes()) {
        if (checked) {
            const std::string problem = unwritable_text_record(format, frame, box, place);
            if (!problem.empty()) {
                io.report_gt_error("Save failed: %s", problem.c_str());
                return kGtContentError;
            }
        }
        char* at = room(bound.of(box, image_name));
        char* end = write_record(at, format, frame, frame_number, box, image_name);
        const std::size_t length = static_cast<std::size_t>(end - at) - 1;
        if (length > LineReader::kMaxLineLength) {
            io.report_gt_error(
                "Save failed: frame %d: a line of %zu characters is longer than "
                "the %zu a reader takes",
                frame_number, length, LineReader::kMaxLineLength);
            return kGtContentError;
        }
        if (!advance(end)) return kGtSinkRefused;
    }
    return kGtOk;
}

}  // namespace

int GtIo::parse_line(const GtFormat& format, std::span<const std::string_view> fields,
                     int& frame_number, std::string_view& image_name, GtBox& box) const {
    TextRecord record;
    record.box = std::move(box);
    const int result = read_fields(*this, format, fields, 0, record);
    if (result != kGtOk) return result;
    if (record.frame_number >= 0) frame_number = static_cast<int>(record.frame_number);
    image_name = record.image_name;
    const int completed = complete_record(*this, format, record);
    box = std::move(record.box);
    return completed;
}

void GtIo::write_line(const GtFormat& format, const FrameGt& frame, int frame_number,
                      const GtBox& box, std::string& out, std::string_view image_name) const {
    const std::size_t start = out.size();
    out.resize(start + LineBound(format).of(box, image_name));
    char* end = write_record(out.data() + start, format, frame, frame_number, box, image_name);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

int GtIo::load_text_separate(std::istream& in, int format_index, FrameGt& frame) const {
    const GtFormat* format = require_format(format_index);
    if (format == nullptr) return kGtStructureError;
    std::vector<GtBox> boxes;
    const int result =
        read_text_records(*this, in, *format, [&](const auto& fields, long long line_number) {
            TextRecord record;
            int parsed = read_fields(*this, *format, fields, line_number, record);
            if (parsed == kGtOk) parsed = complete_record(*this, *format, record);
            if (parsed == kGtOk) boxes.push_back(std::move(record.box));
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
    if (refuse_format_texts(*this, *format)) return kGtContentError;
    const std::size_t start = out.size();
    if (!format->header.empty()) {
        out += format->header;
        out += '\n';
    }
    const int result = write_frame_records(
        *this, *format, frame, frame_number, image_name,
        [&](std::size_t bytes) {
            const std::size_t used = out.size();
            out.resize(used + bytes);
            return out.data() + used;
        },
        [&](char* end) {
            out.resize(static_cast<std::size_t>(end - out.data()));
            return true;
        });
    if (result != kGtOk) out.resize(start);
    return result;
}

int GtIo::load_text_merged(std::istream& in, int format_index, MediaKind media_kind,
                           const std::vector<std::string>& image_names,
                           GtSequence& sequence) const {
    const GtFormat* format = require_format(format_index);
    if (format == nullptr) return kGtStructureError;
    if (!has_frame_key(*this, *format, media_kind, "Load failed")) return kGtStructureError;
    if (!check_media(media_kind, image_names, sequence)) return kGtContentError;
    // Images are found by name when the format names them, otherwise by their frame number.
    const bool by_name = is_image_media(media_kind) && format->has(F::Iname);

    const FrameIndexByName frame_of_image = index_image_names(image_names);
    LoadedBoxes loaded;
    const int result =
        read_text_records(*this, in, *format, [&](const auto& fields, long long line_number) {
            TextRecord record;
            if (const int read = read_fields(*this, *format, fields, line_number, record);
                read != kGtOk) {
                return read;
            }
            int frame_index = -1;
            if (by_name) {
                const auto found = frame_of_image.find(record.image_name);
                if (found == frame_of_image.end()) {
                    const std::string name(record.image_name);
                    report_gt_error("Load failed: invalid iname (%s)", name.c_str());
                    return static_cast<int>(kGtContentError);
                }
                frame_index = found->second;
            } else {
                if (record.frame_number < 0 || record.frame_number >= sequence.size()) {
                    report_gt_error("Load failed: invalid frame number (%lld)",
                                    record.written_number);
                    return static_cast<int>(kGtContentError);
                }
                frame_index = static_cast<int>(record.frame_number);
            }
            const int completed = complete_record(*this, *format, record);
            if (completed == kGtOk) loaded.add(frame_index, std::move(record.box));
            return completed;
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
    if (refuse_format_texts(*this, *format)) return kGtContentError;
    const bool video = media_kind == MediaKind::Video;
    PieceBuffer buffer(sink);
    if (!format->header.empty()) {
        buffer.append(format->header);
        buffer.append("\n");
    }
    for (int i = 0; i < sequence.size(); ++i) {
        const FrameGt& frame = sequence[i];
        if (frame.empty()) continue;
        if (refuse_missing_image_size(frame, *format)) {
            return buffer.flush() ? kGtContentError : kGtSinkRefused;
        }
        const std::string_view image_name = video ? std::string_view() : image_names[i];
        const int result = write_frame_records(
            *this, *format, frame, i, image_name,
            [&](std::size_t bytes) { return buffer.room(bytes); },
            [&](char* end) {
                // Full pieces go out line by line, so a frame of many boxes never waits whole.
                buffer.advance(end);
                return buffer.flush_if_full();
            });
        if (result == kGtSinkRefused) return result;
        if (result != kGtOk) return buffer.flush() ? result : kGtSinkRefused;
    }
    return buffer.flush() ? kGtOk : kGtSinkRefused;
}

}  // namespace velmora
