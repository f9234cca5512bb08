/*
 * Turns a tracker's float box into the integer box of the next frame. At most one rule reshapes
 * it, in floating point, and rounding to integers comes last. The minimum size counts only under
 * the aspect rule; a box kept at its size or left unshaped may be smaller.
 */
#include "tracking/tracked_box.h"

#include <cmath>

#include <opencv2/core.hpp>

namespace velmora {

namespace {

// Nearest integer, halves away from zero, as the box rules define their offsets.
double round_half_away(double value) {
    return std::trunc(value + 0.5);
}

cv::Rect2f keep_size(const cv::Rect2f& tracked, const BoxRect& previous) {
    const double dx =
        round_half_away((tracked.x + tracked.width / 2.0) - (previous.x + previous.w / 2.0));
    const double dy =
        round_half_away((tracked.y + tracked.height / 2.0) - (previous.y + previous.h / 2.0));
    return {static_cast<float>(previous.x + dx), static_cast<float>(previous.y + dy),
            static_cast<float>(previous.w), static_cast<float>(previous.h)};
}

cv::Rect2f keep_aspect(const cv::Rect2f& tracked, const BoxRect& previous,
                       const TrackedBoxRules& rules) {
    // Without a positive rules.aspect, previous.h must not be 0.
    const double a = rules.aspect > 0 ? rules.aspect : static_cast<double>(previous.w) / previous.h;
    const double m = rules.min_object_size;
    const double x = tracked.x, y = tracked.y, w = tracked.width, h = tracked.height;
    // Solves width * height = w * h with width = a * height: a 30 x 30 result at a = 4 becomes 60
    // x 15 around the same centre.
    double height = std::sqrt(w * h / a);
    double width = a * height;
    if (height < m || width < m) {
        // The shorter side gets the minimum and the other follows: with m = 10, a = 2.5 gives 25 x
        // 10 and a = 0.4 gives 10 x 25.
        if (a > 1) {
            height = m;
            width = std::trunc(a * m + 0.5);
        } else {
            width = m;
            height = std::trunc(m / a + 0.5);
        }
    }
    // Rounded once, by the caller: a box that already has the ratio stays where it is.
    return {static_cast<float>(x + w / 2 - width / 2), static_cast<float>(y + h / 2 - height / 2),
            static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace

BoxRect tracked_box(const cv::Rect2f& tracked, const BoxRect& previous,
                    const TrackedBoxRules& rules) {
    cv::Rect2f shaped = tracked;
    if (rules.fixed_scale) {
        shaped = keep_size(tracked, previous);
    } else if (rules.fixed_aspect_ratio) {
        shaped = keep_aspect(tracked, previous, rules);
    }
    return {cvRound(shaped.x), cvRound(shaped.y), cvRound(shaped.width), cvRound(shaped.height)};
}

}  // namespace velmora
