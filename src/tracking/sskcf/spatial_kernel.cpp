/*
 * Builds both weight tables together on the first request and hands out references to them. These
 * stay valid until the program's static objects are destroyed, so callers can keep a pointer and
 * compare addresses to recognise a kernel.
 */
#include "tracking/sskcf/spatial_kernel.h"

#include <opencv2/core.hpp>

namespace velmora {

namespace {

struct KernelTable {
    zent::CTypedMatrix<double> uniform;
    zent::CTypedMatrix<double> epanechnikov;

    KernelTable()
        : uniform(kSpatialKernelSize, kSpatialKernelSize, 1.0),
          epanechnikov(kSpatialKernelSize, kSpatialKernelSize, 0.0) {
        const int centre = kSpatialKernelSize / 2;
        const double radiusSquared = static_cast<double>(centre) * centre;
        for (int row = 0; row < kSpatialKernelSize; ++row) {
            for (int col = 0; col < kSpatialKernelSize; ++col) {
                // Squared distance from the centre in units of the radius, 100 entries. Row 100,
                // column 150 gives q = 0.25 and weight 0.5625; the corners have q = 2 and keep 0.
                const double q =
                    ((col - centre) * (col - centre) + (row - centre) * (row - centre)) /
                    radiusSquared;
                if (q <= 1.0) epanechnikov.rowPtrs[row][col] = 0.75 * (1.0 - q);
            }
        }
    }
};

}  // namespace

const zent::CTypedMatrix<double>& spatialKernel(int kind) {
    // Initialisation of a local static is thread-safe, so concurrent first calls build one table.
    static const KernelTable table;
    if (kind == kUniformKernel) return table.uniform;
    if (kind == kEpanechnikovKernel) return table.epanechnikov;
    CV_Error(cv::Error::StsOutOfRange,
             "spatialKernel: the kind must be 0 (uniform) or 2 (Epanechnikov)");
}

}  // namespace velmora
