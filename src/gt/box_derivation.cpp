/*
 * Works out a box's corner and size from whichever edges, sizes and centres a record gives. Both
 * axes go through the same helper, once for x and once for y, and values that were read take
 * precedence over derived ones. Pixel values mark absence with an empty optional. Fractional
 * values are plain floats where 0 may be real, so the format's mask says which are present.
 */
#include "gt/box_derivation.h"

#include <cstdint>

#include <limits>

namespace velmora {

namespace {

using Wide = std::int64_t;
using F = FormatSpecifier;

// One axis: low edge, size, high edge, centre. Returns the derived low edge and size.
void complete_axis(const std::optional<Wide>& low, const std::optional<Wide>& size,
                   const std::optional<Wide>& high, const std::optional<Wide>& centre,
                   Wide& position, Wide& length) {
    if (low) position = *low;
    if (size) length = *size;
    // Low 10 with high 30, low 10 with centre 20, and high 30 with centre 20 all give the length
    // 20. With fewer values the length keeps the caller's 0.
    if (!size) {
        if (low) {
            if (high) {
                length = *high - *low;
            } else if (centre) {
                length = 2 * (*centre - *low);
            }
        } else if (high && centre) {
            length = 2 * (*high - *centre);
        }
    }
    if (!low) {
        // Only a size read from the record counts here, not one derived above.
        if (centre) {
            if (size) {
                // The half is an integer division: centre 20 and size 5 give 20 - 2 = 18.
                position = *centre - *size / 2;
            } else if (high) {
                // Mirrors the high edge about the centre: centre 20 and high 30 give 10.
                position = 2 * *centre - *high;
            }
        } else if (size && high) {
            position = *high - *size;
        }
    }
}

bool in_int_range(Wide value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// One axis of a normalized box; `low`, `size` are the box's fields, the rest local values.
void complete_fraction_axis(SpecifierMask m, F low_field, F size_field, F high_field,
                            F centre_field, float high, float centre, float& low, float& size) {
    // The size comes first and may be derived here, but the low edge below tests the mask, so it
    // uses only a size the format names. With centre 0.5 and high 0.7, the size becomes 0.4 and
    // the low edge 2 * 0.5 - 0.7 = 0.3.
    if (!has(m, size_field)) {
        if (has(m, low_field) && has(m, high_field)) {
            size = high - low;
        } else if (has(m, low_field) && has(m, centre_field)) {
            size = (centre - low) * 2;
        } else if (has(m, high_field) && has(m, centre_field)) {
            size = (high - centre) * 2;
        }
    }
    if (!has(m, low_field)) {
        if (has(m, centre_field) && has(m, size_field)) {
            low = static_cast<float>(centre - size * 0.5);
        } else if (has(m, centre_field) && has(m, high_field)) {
            low = 2 * centre - high;
        } else if (has(m, high_field) && has(m, size_field)) {
            low = high - size;
        }
    }
}

}  // namespace

// Returns a pointer into this record, so a reader can store through it; assigning a value there
// also marks the field as present.
std::optional<Wide>* PixelFields::field(FormatSpecifier specifier) {
    // clang-format off
    switch (specifier) {
        case F::X1: return &x1;
        case F::Y1: return &y1;
        case F::W: return &w;
        case F::H: return &h;
        case F::X2: return &x2;
        case F::Y2: return &y2;
        case F::Cx: return &cx;
        case F::Cy: return &cy;
        default: return nullptr;
    }
    // clang-format on
}

float* FractionFields::field(FormatSpecifier specifier) {
    // clang-format off
    switch (specifier) {
        case F::Nx1: return &nx1;
        case F::Ny1: return &ny1;
        case F::Nw: return &nw;
        case F::Nh: return &nh;
        case F::Nx2: return &nx2;
        case F::Ny2: return &ny2;
        case F::Ncx: return &ncx;
        case F::Ncy: return &ncy;
        default: return nullptr;
    }
    // clang-format on
}

bool WideRect::fits_int() const {
    // The sums matter as well: x and w of 2000000000 each fit, but the right edge at 4000000000
    // does not. They are formed only after the parts have passed, so they cannot overflow 64 bits.
    return in_int_range(x) && in_int_range(y) && in_int_range(w) && in_int_range(h) &&
           in_int_range(x + w) && in_int_range(y + h);
}

WideRect derive_pixel_rect(const PixelFields& f) {
    WideRect rect;
    complete_axis(f.x1, f.w, f.x2, f.cx, rect.x, rect.w);
    complete_axis(f.y1, f.h, f.y2, f.cy, rect.y, rect.h);
    return rect;
}

void complete_fraction_box(SpecifierMask mask, const FractionFields& f, GtBox& box) {
    // Start from the values as read; the calls below replace only those the mask does not name and
    // can derive. Anything else stays as it was read, 0 if absent.
    box.nx = f.nx1;
    box.ny = f.ny1;
    box.nw = f.nw;
    box.nh = f.nh;
    complete_fraction_axis(mask, F::Nx1, F::Nw, F::Nx2, F::Ncx, f.nx2, f.ncx, box.nx, box.nw);
    complete_fraction_axis(mask, F::Ny1, F::Nh, F::Ny2, F::Ncy, f.ny2, f.ncy, box.ny, box.nh);
}

}  // namespace velmora
