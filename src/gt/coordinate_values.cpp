/*
 * Turns one box into the number a format field asks for. write_coordinate picks one of three
 * paths: pixels, fractions divided out of a pixel frame, or fractions taken from a frame that
 * already holds them. Pixel output from a frame of fractions first goes through
 * written_pixel_rect. Converting between the two kinds needs the frame's image size, so
 * missing_image_size has to be checked before writing.
 */
#include "gt/coordinate_values.h"

#include <cstdint>

#include "gt/text_fields.h"

namespace velmora {

namespace {

using F = FormatSpecifier;
using Wide = std::int64_t;

// Pixel values of `rect`; positions shifted to `origin`.
char* write_pixel(char* at, F s, const BoxRect& r, int origin) {
    // clang-format off
    switch (s) {
        // The sum is made in 64 bits, so a coordinate near the int limit cannot overflow.
        case F::X1: return write_int(at, Wide{r.x} + origin);
        case F::Y1: return write_int(at, Wide{r.y} + origin);
        case F::W: return write_int(at, r.w);
        case F::H: return write_int(at, r.h);
        // The origin is left out on purpose: x 10 and w 5 cover pixels 10 to 14 from 0, or 11 to
        // 15 from 1, and x + w is 15 already.
        case F::X2: return write_int(at, Wide{r.x} + r.w);
        case F::Y2: return write_int(at, Wide{r.y} + r.h);
        // Half the width is rounded down: x 10 and w 5 give 12 with origin 0 and 13 with origin 1.
        case F::Cx: return write_int(at, Wide{r.x} + r.w / 2 + origin);
        case F::Cy: return write_int(at, Wide{r.y} + r.h / 2 + origin);
        default: return at;
    }
    // clang-format on
}

// Fractions from a frame in pixels; quotients in single precision.
char* write_fraction_of_pixels(char* at, F s, const FrameGt& frame, const GtBox& b) {
    const float width = static_cast<float>(frame.width);
    const float height = static_cast<float>(frame.height);
    // clang-format off
    switch (s) {
        case F::Nx1: return write_real(at, static_cast<float>(b.x) / width);
        case F::Ny1: return write_real(at, static_cast<float>(b.y) / height);
        case F::Nw: return write_real(at, static_cast<float>(b.w) / width);
        case F::Nh: return write_real(at, static_cast<float>(b.h) / height);
        // The edge is added as a 64-bit integer before the conversion to float, so the sum is
        // exact and cannot overflow.
        case F::Nx2: return write_real(at, static_cast<float>(Wide{b.x} + b.w) / width);
        case F::Ny2: return write_real(at, static_cast<float>(Wide{b.y} + b.h) / height);
        // The centre keeps its half pixel, unlike the pixel form: x 10 and w 5 in a width of 100
        // give 12.5 / 100 = 0.125.
        case F::Ncx: return write_real(at, static_cast<float>(b.w * 0.5 + b.x) / width);
        case F::Ncy: return write_real(at, static_cast<float>(b.h * 0.5 + b.y) / height);
        default: return at;
    }
    // clang-format on
}

// Fractions of a frame in fractions.
char* write_fraction(char* at, F s, const GtBox& b) {
    // clang-format off
    switch (s) {
        case F::Nx1: return write_real(at, b.nx);
        case F::Ny1: return write_real(at, b.ny);
        case F::Nw: return write_real(at, b.nw);
        case F::Nh: return write_real(at, b.nh);
        // Far edges and centres are derived from the stored corner and size: nx 0.2 and nw 0.1
        // give nx2 0.3 and ncx 0.25.
        case F::Nx2: return write_real(at, b.nx + b.nw);
        case F::Ny2: return write_real(at, b.ny + b.nh);
        case F::Ncx: return write_real(at, b.nw * 0.5 + b.nx);
        case F::Ncy: return write_real(at, b.nh * 0.5 + b.ny);
        default: return at;
    }
    // clang-format on
}

bool is_fraction(F s) {
    return (bit(s) & kNormalizedSpecifiers) != 0;
}

}  // namespace

BoxRect written_pixel_rect(const FrameGt& frame, const GtBox& box) {
    if (frame.normalized()) return pixel_rect_of_fractions(box, frame.width, frame.height);
    return {box.x, box.y, box.w, box.h};
}

char* write_coordinate(char* at, FormatSpecifier specifier, const FrameGt& frame, const GtBox& box,
                       int pixel_origin) {
    if (is_fraction(specifier)) {
        return frame.normalized() ? write_fraction(at, specifier, box)
                                  : write_fraction_of_pixels(at, specifier, frame, box);
    }
    return write_pixel(at, specifier, written_pixel_rect(frame, box), pixel_origin);
}

// A size matters only when the kinds differ: a pixel frame of width 0 can be written as pixels,
// but as fractions it would divide by zero.
bool missing_image_size(const FrameGt& frame, bool normalized_output) {
    return (frame.width <= 0 || frame.height <= 0) && frame.normalized() != normalized_output;
}

}  // namespace velmora
