#pragma once

#include <string>

#include "annotation/frame_gt.h"
#include "gt/format_specifier.h"

namespace velmora {

// Writes at `at` (room for kMaxNumberLength characters) the value a ground-truth file carries
// for one coordinate specifier (x1 .. cy as pixels, nx1 .. ncy as fractions) of `box`,
// converting between pixels and fractions with the frame's image size when the frame holds the
// other kind. With `pixel_origin` 1, x1, y1, cx and cy count pixels from 1 (x2 and y2, the
// first pixel outside the box counted from 0, are then the last one inside counted from 1).
// Returns the end, or `at` for a specifier that is no coordinate.
char* write_coordinate(char* at, FormatSpecifier specifier, const FrameGt& frame, const GtBox& box,
                       int pixel_origin);

// The pixel rectangle a file written from `frame` carries for `box`.
BoxRect written_pixel_rect(const FrameGt& frame, const GtBox& box);

// Whether writing `normalized_output` values from `frame` needs an image size it lacks.
bool missing_image_size(const FrameGt& frame, bool normalized_output);

}  // namespace velmora
