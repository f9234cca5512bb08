#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

// One field of a box record in a ground-truth format. Each token is one bit, so the fields of
// a format combine into a mask; None marks a token the registry does not know.
enum class FormatSpecifier : std::uint32_t {
    None = 0,
    Fn = 1u << 0,       // frame number (videos)
    Iname = 1u << 1,    // image file name (image folders)
    Cname = 1u << 2,    // class name, the box's label
    Classid = 1u << 3,  // position of the label in the format's classes
    Id = 1u << 4,       // object ID
    X1 = 1u << 5,
    Y1 = 1u << 6,
    W = 1u << 7,
    H = 1u << 8,
    X2 = 1u << 9,
    Y2 = 1u << 10,
    Cx = 1u << 11,
    Cy = 1u << 12,
    Nx1 = 1u << 13,
    Ny1 = 1u << 14,
    Nw = 1u << 15,
    Nh = 1u << 16,
    Nx2 = 1u << 17,
    Ny2 = 1u << 18,
    Ncx = 1u << 19,
    Ncy = 1u << 20,
    Difficult = 1u << 21,
    Fn1 = 1u << 22,    // frame number counted from 1
    Const = 1u << 23,  // "const:<text>": writes the text, ignored on reading
};

using SpecifierMask = std::uint32_t;

constexpr SpecifierMask bit(FormatSpecifier specifier) {
    return static_cast<SpecifierMask>(specifier);
}

constexpr bool has(SpecifierMask mask, FormatSpecifier specifier) {
    return (mask & bit(specifier)) != 0;
}

// Pixel coordinates and sizes.
constexpr SpecifierMask kOrdinarySpecifiers = bit(FormatSpecifier::X1) | bit(FormatSpecifier::Y1) |
                                              bit(FormatSpecifier::W) | bit(FormatSpecifier::H) |
                                              bit(FormatSpecifier::X2) | bit(FormatSpecifier::Y2) |
                                              bit(FormatSpecifier::Cx) | bit(FormatSpecifier::Cy);

// Coordinates and sizes as fractions of the image size.
constexpr SpecifierMask kNormalizedSpecifiers =
    bit(FormatSpecifier::Nx1) | bit(FormatSpecifier::Ny1) | bit(FormatSpecifier::Nw) |
    bit(FormatSpecifier::Nh) | bit(FormatSpecifier::Nx2) | bit(FormatSpecifier::Ny2) |
    bit(FormatSpecifier::Ncx) | bit(FormatSpecifier::Ncy);

// Frame numbers, counted from 0 (fn) or 1 (fn1).
constexpr SpecifierMask kFrameNumberSpecifiers =
    bit(FormatSpecifier::Fn) | bit(FormatSpecifier::Fn1);

// The prefix of a constant field's token; the rest of the token is the text it writes.
inline constexpr std::string_view kConstPrefix = "const:";

// The specifier written as `token` (exact, case-sensitive; a constant field by its prefix), or
// None.
FormatSpecifier parse_specifier(std::string_view token);

// The token of a specifier; empty for None.
std::string_view specifier_token(FormatSpecifier specifier);

}  // namespace velmora
