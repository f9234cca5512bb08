#pragma once

#include "zent/typed_matrix.h"

namespace velmora {

// The process-wide table of 201 x 201 spatial weights that histograms and box scores use to
// favour a region's centre. Built on first use, read-only afterwards.
inline constexpr int kSpatialKernelSize = 201;

enum SpatialKernelKind { kUniformKernel = 0, kEpanechnikovKernel = 2 };

// The table kernel of `kind` (0 uniform, 2 Epanechnikov). Requires one of these kinds.
const zent::CTypedMatrix<double>& spatialKernel(int kind);

// The kernel row (or column) for position `at` of a side `length` long stretched over the
// table: the nearest table entry, mirrored about the middle so that positions at and
// length - 1 - at get mirror entries (truncating would shift the weights' centre towards the
// far end by up to half an entry, and with it every box the trackers score). A one-pixel side
// takes the table's centre.
inline int spatialKernelIndex(int at, int length) {
    const int last = kSpatialKernelSize - 1;
    if (length <= 1) return last / 2;
    const int mirrored = length - 1 - at;
    if (mirrored < at) return last - spatialKernelIndex(mirrored, length);
    return (2 * last * at + length - 1) / (2 * (length - 1));
}

}  // namespace velmora
