#include "gt/box_derivation.h"

#include <cstdint>

#include "annotation/saturating_cast.h"

namespace velmora {

namespace {

using Wide = std::int64_t;
using F = FormatSpecifier;

int clamp(Wide value) {
    return truncate_to_int(static_cast<double>(value));
}

// One axis: low edge, size, high edge, centre. Returns the derived low edge and size.
void complete_axis(const std::optional<int>& low, const std::optional<int>& size,
                   const std::optional<int>& high, const std::optional<int>& centre, int& position,
                   int& length) {
    if (low) position = *low;
    if (size) length = *size;
    if (!size) {
        if (low) {
            if (high) {
                length = clamp(Wide{*high} - *low);
            } else if (centre) {
                length = clamp(2 * (Wide{*centre} - *low));
            }
        } else if (high && centre) {
            length = clamp(2 * (Wide{*high} - *centre));
        }
    }
    if (!low) {
        // Only a size read from the record counts here, not one derived above.
        if (centre) {
            if (size) {
                position = clamp(Wide{*centre} - *size / 2);
            } else if (high) {
                position = clamp(2 * Wide{*centre} - *high);
            }
        } else if (size && high) {
            position = clamp(Wide{*high} - *size);
        }
    }
}

// One axis of a normalized box; `low`, `size` are the box's fields, the rest local values.
void complete_fraction_axis(SpecifierMask m, F low_field, F size_field, F high_field,
                            F centre_field, float high, float centre, float& low, float& size) {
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

std::optional<int>* PixelFields::field(FormatSpecifier specifier) {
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

void complete_pixel_box(const PixelFields& f, GtBox& box) {
    complete_axis(f.x1, f.w, f.x2, f.cx, box.x, box.w);
    complete_axis(f.y1, f.h, f.y2, f.cy, box.y, box.h);
}

void complete_fraction_box(SpecifierMask mask, const FractionFields& f, GtBox& box) {
    box.nx = f.nx1;
    box.ny = f.ny1;
    box.nw = f.nw;
    box.nh = f.nh;
    complete_fraction_axis(mask, F::Nx1, F::Nw, F::Nx2, F::Ncx, f.nx2, f.ncx, box.nx, box.nw);
    complete_fraction_axis(mask, F::Ny1, F::Nh, F::Ny2, F::Ncy, f.ny2, f.ncy, box.ny, box.nh);
}

}  // namespace velmora
