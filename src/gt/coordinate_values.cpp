#include "gt/coordinate_values.h"

#include <cstdint>

#include "annotation/saturating_cast.h"
#include "gt/text_fields.h"

namespace velmora {

namespace {

using F = FormatSpecifier;
using Wide = std::int64_t;

// Values from a frame in pixels; quotients in single precision.
bool append_from_pixels(std::string& out, F s, const FrameGt& frame, const GtBox& b) {
    const float width = static_cast<float>(frame.width);
    const float height = static_cast<float>(frame.height);
    switch (s) {
        case F::X1:
            append_int(out, b.x);
            break;
        case F::Y1:
            append_int(out, b.y);
            break;
        case F::W:
            append_int(out, b.w);
            break;
        case F::H:
            append_int(out, b.h);
            break;
        case F::X2:
            append_int(out, Wide{b.x} + b.w);
            break;
        case F::Y2:
            append_int(out, Wide{b.y} + b.h);
            break;
        case F::Cx:
            append_int(out, Wide{b.x} + b.w / 2);
            break;
        case F::Cy:
            append_int(out, Wide{b.y} + b.h / 2);
            break;
        case F::Nx1:
            append_real(out, static_cast<float>(b.x) / width);
            break;
        case F::Ny1:
            append_real(out, static_cast<float>(b.y) / height);
            break;
        case F::Nw:
            append_real(out, static_cast<float>(b.w) / width);
            break;
        case F::Nh:
            append_real(out, static_cast<float>(b.h) / height);
            break;
        case F::Nx2:
            append_real(out, static_cast<float>(Wide{b.x} + b.w) / width);
            break;
        case F::Ny2:
            append_real(out, static_cast<float>(Wide{b.y} + b.h) / height);
            break;
        case F::Ncx:
            append_real(out, static_cast<float>(b.w * 0.5 + b.x) / width);
            break;
        case F::Ncy:
            append_real(out, static_cast<float>(b.h * 0.5 + b.y) / height);
            break;
        default:
            return false;
    }
    return true;
}

// Rounds a pixel value computed from fractions: +0.5 in double, truncated toward zero.
int to_pixel(double value) {
    return truncate_to_int(value + 0.5);
}

// Values from a frame in fractions.
bool append_from_fractions(std::string& out, F s, const FrameGt& frame, const GtBox& b) {
    const float width = static_cast<float>(frame.width);
    const float height = static_cast<float>(frame.height);
    switch (s) {
        case F::Nx1:
            append_real(out, b.nx);
            break;
        case F::Ny1:
            append_real(out, b.ny);
            break;
        case F::Nw:
            append_real(out, b.nw);
            break;
        case F::Nh:
            append_real(out, b.nh);
            break;
        case F::Nx2:
            append_real(out, b.nx + b.nw);
            break;
        case F::Ny2:
            append_real(out, b.ny + b.nh);
            break;
        case F::Ncx:
            append_real(out, b.nw * 0.5 + b.nx);
            break;
        case F::Ncy:
            append_real(out, b.nh * 0.5 + b.ny);
            break;
        case F::X1:
            append_int(out, to_pixel(width * b.nx));
            break;
        case F::Y1:
            append_int(out, to_pixel(height * b.ny));
            break;
        case F::W:
            append_int(out, to_pixel(width * b.nw));
            break;
        case F::H:
            append_int(out, to_pixel(height * b.nh));
            break;
        case F::X2:
            append_int(out, to_pixel((b.nw + b.nx) * width));
            break;
        case F::Y2:
            append_int(out, to_pixel((b.nh + b.ny) * height));
            break;
        case F::Cx:
            append_int(out, to_pixel((b.nw * 0.5 + b.nx) * frame.width));
            break;
        case F::Cy:
            append_int(out, to_pixel((b.nh * 0.5 + b.ny) * frame.height));
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace

bool append_coordinate(std::string& out, FormatSpecifier specifier, const FrameGt& frame,
                       const GtBox& box) {
    return frame.normalized() ? append_from_fractions(out, specifier, frame, box)
                              : append_from_pixels(out, specifier, frame, box);
}

bool missing_image_size(const FrameGt& frame, bool normalized_output) {
    return (frame.width <= 0 || frame.height <= 0) && frame.normalized() != normalized_output;
}

}  // namespace velmora
