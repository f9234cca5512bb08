/*
 * Tests a format's fixed texts, or one record, against what a reader accepts, and returns the
 * first problem as a message or an empty string. A text field is tested for line breaks, the
 * delimiter, a leading space and emptiness, and one more test covers an empty last field.
 * Coordinates are tested after the texts, by the same function for text lines and XML objects.
 * Record messages start with the frame and the image name, and the offending text is escaped
 * before it is quoted.
 */
#include "gt/record_checks.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "gt/coordinate_values.h"

namespace velmora {

namespace {

using F = FormatSpecifier;
using Wide = std::int64_t;

// Gives "frame 12 (a.jpg): ", or "frame 12: " without an image name.
std::string where(const RecordPlace& place) {
    std::string text = "frame " + std::to_string(place.frame_number);
    if (!place.image_name.empty()) text += " (" + std::string(place.image_name) + ")";
    return text + ": ";
}

// The text with bytes that are not printable ASCII as \xNN, so that a message can show it.
std::string shown(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte above 0x7F would be negative and give a negative index into
        // kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            // Byte 0xE9 becomes \xE9. A backslash in the text is left single, so the result is for
            // display and cannot be turned back.
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

bool holds_line_break(std::string_view text) {
    // The length 3 is spelled out because a view made from the literal alone would stop before its
    // NUL.
    return text.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos;
}

// Why `value`, one field of a text line, would not read back as written.
std::string unreadable_text_field(const GtFormat& format, std::string_view what,
                                  std::string_view value) {
    const auto named = [&] { return std::string(what) + " '" + shown(value) + "'"; };
    if (holds_line_break(value)) return named() + " holds a line break or a NUL byte";
    // An empty delimiter is left out first, since find() would report it at position 0 of every
    // value.
    if (!format.delimiter.empty() && value.find(format.delimiter) != std::string_view::npos) {
        return named() + " holds the delimiter '" + format.delimiter + "' of the format " +
               format.name;
    }
    if (value.starts_with(' ')) return named() + " starts with a space, which the reader drops";
    // The reader drops spaces at the start of a field, so after an empty value it would take the
    // delimiter for such spaces.
    if (value.empty() && format.delimiter.starts_with(' ')) {
        return std::string(what) + " is empty, which the delimiter '" + format.delimiter +
               "' of the format " + format.name + " cannot keep";
    }
    return {};
}

bool in_int_range(Wide value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Why the coordinates the format writes for `box` would be refused on reading.
std::string unreadable_coordinates(const GtFormat& format, const FrameGt& frame, const GtBox& box) {
    if ((format.specifier_mask & kOrdinarySpecifiers) != 0) {
        const BoxRect r = written_pixel_rect(frame, box);
        const Wide origin = format.pixel_origin;
        // The sums are formed in 64 bits because they may not fit an int: x 2147483600 with w 100
        // gives 2147483700, above the largest int 2147483647, and the box is refused instead of
        // wrapping round.
        const bool fits = r.w > 0 && r.h > 0 && in_int_range(Wide{r.x} + r.w) &&
                          in_int_range(Wide{r.y} + r.h) && in_int_range(Wide{r.x} + origin) &&
                          in_int_range(Wide{r.y} + origin);
        if (!fits) {
            return "the box (x " + std::to_string(r.x) + ", y " + std::to_string(r.y) + ", w " +
                   std::to_string(r.w) + ", h " + std::to_string(r.h) +
                   ") has no pixel coordinates a reader takes";
        }
    }
    if ((format.specifier_mask & kNormalizedSpecifiers) != 0 && frame.normalized()) {
        // A NaN size fails the comparison with 0 and an infinite one makes the sum infinite. The
        // sums are tested as well as their parts because two finite numbers can add up to
        // infinity.
        const bool fits = box.nw > 0 && box.nh > 0 && std::isfinite(box.nx + box.nw) &&
                          std::isfinite(box.ny + box.nh) && std::isfinite(box.nx) &&
                          std::isfinite(box.ny);
        if (!fits) return "the box has no fractional coordinates a reader takes";
    }
    return {};
}

// Whether `text` is valid UTF-8 without the control characters XML 1.0 forbids.
bool xml_text(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') return false;
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        // The high bits of the first byte give the length of the sequence and its low bits start
        // the code. A continuation byte in first place matches no pattern and is refused.
        if ((byte & 0xE0) == 0xC0) {
            length = 2;
            code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            code = byte & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop below could
        // read past it.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length, the smallest code that needs that many bytes. C0 80 decodes to 0,
        // below 0x80, and is refused as an overlong form.
        constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        if (code < kSmallest[length] || code > 0x10FFFF || surrogate || code == 0xFFFE ||
            code == 0xFFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

// Why an empty value of the format's last field would be lost: a delimiter at the very end of
// a line adds no field.
std::string empty_last_field(const GtFormat& format, F specifier, std::string_view what,
                             std::string_view value) {
    if (!value.empty() || format.specifiers.empty() || format.specifiers.back() != specifier) {
        return {};
    }
    return std::string(what) + " is empty, which the last field of the format " + format.name +
           " cannot keep";
}

std::string unwritable_format_texts(const GtFormat& format) {
    if (holds_line_break(format.header)) {
        return "the header of the format " + format.name + " holds a line break";
    }
    for (std::size_t k = 0; k < format.specifiers.size(); ++k) {
        if (format.specifiers[k] != F::Const) continue;
        std::string text = unreadable_text_field(format, "the constant field", format.constant(k));
        // The position has to be tested here because empty_last_field() compares only the kind of
        // field: with a constant in last place, an empty constant in the middle would be reported
        // too.
        if (text.empty() && k + 1 == format.specifiers.size()) {
            text = empty_last_field(format, F::Const, "the constant field", format.constant(k));
        }
        if (!text.empty()) return text;
    }
    return {};
}

std::string unwritable_text_record(const GtFormat& format, const FrameGt& frame, const GtBox& box,
                                   const RecordPlace& place) {
    // Only fields the format writes are tested, so a label holding the delimiter passes when the
    // format has no label field.
    if (format.has(F::Cname)) {
        std::string text = unreadable_text_field(format, "the label", box.label);
        if (text.empty()) text = empty_last_field(format, F::Cname, "the label", box.label);
        if (!text.empty()) {
            return where(place) + text;
        }
    }
    if (format.has(F::Iname)) {
        std::string text = unreadable_text_field(format, "the image name", place.image_name);
        if (text.empty()) {
            text = empty_last_field(format, F::Iname, "the image name", place.image_name);
        }
        if (!text.empty()) {
            return where(place) + text;
        }
    }
    if (std::string text = unreadable_coordinates(format, frame, box); !text.empty()) {
        return where(place) + text;
    }
    return {};
}

std::string unwritable_xml_record(const GtFormat& format, const FrameGt& frame, const GtBox& box,
                                  const RecordPlace& place) {
    // A null pointer marks a text that is not tested: the label counts only if the format has it,
    // while pose and subcategory are tested for every format.
    const std::pair<const char*, const std::string*> texts[] = {
        {"the label", format.has(F::Cname) ? &box.label : nullptr},
        {"the pose", &box.pose},
        {"the subcategory", &box.subcategory},
    };
    for (const auto& [what, text] : texts) {
        if (text != nullptr && !xml_text(*text)) {
            return where(place) + what + " '" + shown(*text) +
                   "' is not valid UTF-8 text an XML file can hold";
        }
    }
    if (std::string text = unreadable_coordinates(format, frame, box); !text.empty()) {
        return where(place) + text;
    }
    return {};
}

}  // namespace velmora
