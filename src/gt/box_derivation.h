#pragma once

#include <cstdint>
#include <optional>

#include "annotation/gt_box.h"
#include "gt/format_specifier.h"

namespace velmora {

// Pixel values of one box record as read from a text line or an XML bndbox, already counted
// from 0; a value the record does not carry is absent.
struct PixelFields {
    std::optional<std::int64_t> x1, y1, w, h, x2, y2, cx, cy;

    // The value of a pixel specifier (x1 .. cy), or null for any other.
    std::optional<std::int64_t>* field(FormatSpecifier specifier);
};

// A pixel rectangle before it is known to fit the int range of a box.
struct WideRect {
    std::int64_t x = 0, y = 0, w = 0, h = 0;

    // Whether the edges and sizes all lie in the int range.
    bool fits_int() const;
};

// Fractional values of one box record; a value the record does not carry is 0.
struct FractionFields {
    float nx1 = 0, ny1 = 0, nw = 0, nh = 0, nx2 = 0, ny2 = 0, ncx = 0, ncy = 0;

    // The value of a fractional specifier (nx1 .. ncy), or null for any other.
    float* field(FormatSpecifier specifier);
};

// The pixel rectangle the present values give: a corner and a size, two corners, or a centre
// with a corner or a size, per axis; what no value gives is 0.
WideRect derive_pixel_rect(const PixelFields& fields);

// Sets the normalized rectangle of `box` from the fractional values, deriving what `mask`
// (the format's specifiers) does not name from what it names.
void complete_fraction_box(SpecifierMask mask, const FractionFields& fields, GtBox& box);

}  // namespace velmora
