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
// table; a one-pixel side takes the table's centre.
inline int spatialKernelIndex(int at, int length) {
    const int last = kSpatialKernelSize - 1;
    return length > 1 ? (last * at) / (length - 1) : last / 2;
}

}  // namespace velmora
