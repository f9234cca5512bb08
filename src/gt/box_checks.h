#pragma once

#include "gt/box_derivation.h"
#include "gt/gt_io.h"

namespace velmora {

// The checks every ground-truth reader applies to a box it has read. Each returns kGtOk, or
// kGtContentError after reporting through `io`.

// Sets the pixel rectangle of `box` from the values read: width and height must be positive
// and every edge must lie in the int range.
int set_pixel_box(const GtIo& io, const PixelFields& fields, GtBox& box);
// Width and height of the normalized rectangle must be positive, and all of it finite.
int check_fraction_box(const GtIo& io, const GtBox& box);
// A format with class ids needs the id below the number of classes; an empty label takes the
// class name of a valid id.
int finish_box(const GtIo& io, const GtFormat& format, GtBox& box);

}  // namespace velmora
