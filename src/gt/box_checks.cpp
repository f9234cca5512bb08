/*
 * Validates boxes as they are read from ground truth and reports the first problem found in each
 * check. Pixel boxes are derived in 64 bits and then narrowed to int, normalized boxes are checked
 * as they stand, and a last step ties the class id to a label. A result other than kGtOk means the
 * error has already been reported.
 */
#include "gt/box_checks.h"

#include <cmath>

namespace velmora {

int set_pixel_box(const GtIo& io, const PixelFields& fields, GtBox& box) {
    const WideRect rect = derive_pixel_rect(fields);
    if (rect.w <= 0 || rect.h <= 0) {
        io.report_gt_error("Load failed: invalid bbox (w = %lld, h = %lld)",
                           static_cast<long long>(rect.w), static_cast<long long>(rect.h));
        return kGtContentError;
    }
    if (!rect.fits_int()) {
        io.report_gt_error(
            "Load failed: bbox out of range (x = %lld, y = %lld, w = %lld, h = %lld)",
            static_cast<long long>(rect.x), static_cast<long long>(rect.y),
            static_cast<long long>(rect.w), static_cast<long long>(rect.h));
        return kGtContentError;
    }
    // The box is written only after both checks, so a rejected rectangle leaves it unchanged.
    box.x = static_cast<int>(rect.x);
    box.y = static_cast<int>(rect.y);
    box.w = static_cast<int>(rect.w);
    box.h = static_cast<int>(rect.h);
    return kGtOk;
}

int check_fraction_box(const GtIo& io, const GtBox& box) {
    // The negated form also catches NaN, for which every comparison is false.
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
    // A label that was read is kept. The index test guards the lookup below, so an id without a
    // class name leaves the label empty.
    if (box.label.empty() && format.classes.contains_index(box.classid)) {
        box.label = format.classes.names[box.classid];
    }
    return kGtOk;
}

}  // namespace velmora
