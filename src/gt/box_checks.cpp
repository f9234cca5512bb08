#include "gt/box_checks.h"

#include <cmath>

namespace velmora {

int check_pixel_box(const GtIo& io, const GtBox& box) {
    if (box.w > 0 && box.h > 0) return kGtOk;
    io.report_gt_error("Load failed: invalid bbox (w = %d, h = %d)", box.w, box.h);
    return kGtContentError;
}

int check_fraction_box(const GtIo& io, const GtBox& box) {
    if (!(box.nw > 0 && box.nh > 0 && std::isfinite(box.nw) && std::isfinite(box.nh))) {
        io.report_gt_error("Load failed: invalid bbox (nw = %f, nh = %f)", box.nw, box.nh);
        return kGtContentError;
    }
    if (!std::isfinite(box.nx) || !std::isfinite(box.ny)) {
        io.report_gt_error("Load failed: invalid bbox (nx = %f, ny = %f)", box.nx, box.ny);
        return kGtContentError;
    }
    return kGtOk;
}

int finish_box(const GtIo& io, const GtFormat& format, GtBox& box) {
    if (format.has(FormatSpecifier::Classid) && box.classid >= format.classes.size()) {
        io.report_gt_error("Load failed: invalid class id (%d)", box.classid);
        return kGtContentError;
    }
    if (box.label.empty() && format.classes.contains_index(box.classid)) {
        box.label = format.classes.names[box.classid];
    }
    return kGtOk;
}

}  // namespace velmora
