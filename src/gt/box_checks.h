#pragma once

#include "gt/gt_io.h"

namespace velmora {

// The checks every ground-truth reader applies to a box it has read. Each returns kGtOk, or
// kGtContentError after reporting through `io`.

// Width and height of the pixel rectangle must be positive.
int check_pixel_box(const GtIo& io, const GtBox& box);
// Width and height of the normalized rectangle must be positive, and all of it finite.
int check_fraction_box(const GtIo& io, const GtBox& box);
// A format with class ids needs the id below the number of classes; an empty label takes the
// class name of a valid id.
int finish_box(const GtIo& io, const GtFormat& format, GtBox& box);

}  // namespace velmora
