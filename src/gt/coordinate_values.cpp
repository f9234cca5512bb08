#include "gt/coordinate_values.h"

#include <cstdint>

#include "annotation/saturating_cast.h"
#include "gt/text_fields.h"

namespace velmora {

namespace {

using F = FormatSpecifier;
using Wide = std::int64_t;

// Values from a frame in pixels; quotients in single precision.
char* write_from_pixels(char* at, F s, const FrameGt& frame, const GtBox& b) {
    const float width = static_cast<float>(frame.width);
    const float height = static_cast<float>(frame.height);
    // clang-format off
    switch (s) {
        case F::X1: return write_int(at, b.x);
        case F::Y1: return write_int(at, b.y);
        case F::W: return write_int(at, b.w);
        case F::H: return write_int(at, b.h);
        case F::X2: return write_int(at, Wide{b.x} + b.w);
        case F::Y2: return write_int(at, Wide{b.y} + b.h);
        case F::Cx: return write_int(at, Wide{b.x} + b.w / 2);
        case F::Cy: return write_int(at, Wide{b.y} + b.h / 2);
        case F::Nx1: return write_real(at, static_cast<float>(b.x) / width);
        case F::Ny1: return write_real(at, static_cast<float>(b.y) / height);
        case F::Nw: return write_real(at, static_cast<float>(b.w) / width);
        case F::Nh: return write_real(at, static_cast<float>(b.h) / height);
        case F::Nx2: return write_real(at, static_cast<float>(Wide{b.x} + b.w) / width);
        case F::Ny2: return write_real(at, static_cast<float>(Wide{b.y} + b.h) / height);
        case F::Ncx: return write_real(at, static_cast<float>(b.w * 0.5 + b.x) / width);
        case F::Ncy: return write_real(at, static_cast<float>(b.h * 0.5 + b.y) / height);
        default: return at;
    }
    // clang-format on
}

// Rounds a pixel value computed from fractions: +0.5 in double, truncated toward zero.
int to_pixel(double value) {
    return truncate_to_int(value + 0.5);
}

// Values from a frame in fractions.
char* write_from_fractions(char* at, F s, const FrameGt& frame, const GtBox& b) {
    const float width = static_cast<float>(frame.width);
    const float height = static_cast<float>(frame.height);
    // clang-format off
    switch (s) {
        case F::Nx1: return write_real(at, b.nx);
        case F::Ny1: return write_real(at, b.ny);
        case F::Nw: return write_real(at, b.nw);
        case F::Nh: return write_real(at, b.nh);
        case F::Nx2: return write_real(at, b.nx + b.nw);
        case F::Ny2: return write_real(at, b.ny + b.nh);
        case F::Ncx: return write_real(at, b.nw * 0.5 + b.nx);
        case F::Ncy: return write_real(at, b.nh * 0.5 + b.ny);
        case F::X1: return write_int(at, to_pixel(width * b.nx));
        case F::Y1: return write_int(at, to_pixel(height * b.ny));
        case F::W: return write_int(at, to_pixel(width * b.nw));
        case F::H: return write_int(at, to_pixel(height * b.nh));
        case F::X2: return write_int(at, to_pixel((b.nw + b.nx) * width));
        case F::Y2: return write_int(at, to_pixel((b.nh + b.ny) * height));
        case F::Cx: return write_int(at, to_pixel((b.nw * 0.5 + b.nx) * frame.width));
        case F::Cy: return write_int(at, to_pixel((b.nh * 0.5 + b.ny) * frame.height));
        default: return at;
    }
    // clang-format on
}

}  // namespace

char* write_coordinate(char* at, FormatSpecifier specifier, const FrameGt& frame,
                       const GtBox& box) {
    return frame.normalized() ? write_from_fractions(at, specifier, frame, box)
                              : write_from_pixels(at, specifier, frame, box);
}

bool missing_image_size(const FrameGt& frame, bool normalized_output) {
    return (frame.width <= 0 || frame.height <= 0) && frame.normalized() != normalized_output;
}

}  // namespace velmora
