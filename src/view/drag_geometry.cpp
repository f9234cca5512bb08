#include "view/drag_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "annotation/saturating_cast.h"

namespace velmora {

namespace {

// Wide integers so that boxes read from files with extreme values cannot overflow.
using Wide = long long;

struct Rect {
    Wide x, y, w, h;
};

int clamp_to_int(Wide value) {
    return truncate_to_int(static_cast<double>(value));
}

BoxRect to_box(const Rect& r) {
    return {clamp_to_int(r.x), clamp_to_int(r.y), clamp_to_int(r.w), clamp_to_int(r.h)};
}

// The resize of a grabbed box: X, Y, W, H, right R and bottom B as it was, its centre, the
// ratio r kept by Fixed AspectRatio, the pointer difference dx, dy (plus the extra pixel of
// the drag kind) and the minimum size m.
class Drag {
  public:
    Drag(const BoxRect& box, double ratio, Wide dx, Wide dy, Wide min_size)
        : X(box.x),
          Y(box.y),
          W(box.w),
          H(box.h),
          R(X + W),
          B(Y + H),
          cx(X + W / 2.0),
          cy(Y + H / 2.0),
          r(ratio),
          wide(ratio > 1.0),
          dx(dx),
          dy(dy),
          m(min_size) {}

    // Each grabbed side follows the pointer. A side falling below the minimum becomes the
    // minimum with the opposite side kept; an edge of a box whose other side is already
    // below the minimum does so too.
    Rect free_resize(GrabCode grab) const {
        Rect out{X, Y, W, H};
        const bool edge = grab >= kGrabLeft && grab <= kGrabBottom;
        if (grabs_left(grab)) near_end(X, W, dx, edge && H < m, out.x, out.w);
        if (grabs_right(grab)) far_end(W, dx, edge && H < m, out.w);
        if (grabs_top(grab)) near_end(Y, H, dy, edge && W < m, out.y, out.h);
        if (grabs_bottom(grab)) far_end(H, dy, edge && W < m, out.h);
        return out;
    }

    Rect ratio_resize(GrabCode grab) const {
        switch (grab) {
            case kGrabLeft:
            case kGrabRight:
                return side_edge(grab == kGrabLeft);
            case kGrabTop:
            case kGrabBottom:
                return top_or_bottom_edge(grab == kGrabTop);
            case kGrabTopLeft:
            case kGrabBottomLeft:
            case kGrabTopRight:
            case kGrabBottomRight:
                return corner(grab);
            default:
                return {X, Y, W, H};
        }
    }

  private:
    // The left or top side of an axis starting at `start` with `size`, moved by `d`.
    void near_end(Wide start, Wide size, Wide d, bool force_minimum, Wide& out_start,
                  Wide& out_size) const {
        if (force_minimum || size - d < m) {
            out_size = m;
            out_start = start + size - m;
        } else {
            out_size = size - d;
            out_start = start + d;
        }
    }

    // The right or bottom side of an axis of `size`, moved by `d`.
    void far_end(Wide size, Wide d, bool force_minimum, Wide& out_size) const {
        out_size = force_minimum || size + d < m ? m : size + d;
    }

    // Left or right edge: the height follows the width, centred on the old middle row.
    Rect side_edge(bool left) const {
        Rect out{left ? X + dx : X, 0, left ? W - dx : W + dx, 0};
        out.h = nearest(out.w / r);
        out.y = nearest(cy - (out.w / r) / 2);
        if (out.w < m || out.h < m) {
            if (wide) {
                out.h = m;
                out.w = nearest(m * r);
                out.y = nearest(cy - m / 2.0);
            } else {
                out.w = m;
                out.h = nearest(m / r);
                out.y = nearest(cy - (m / r) / 2);
            }
            if (left) out.x = R - out.w;
        }
        return out;
    }

    // Top or bottom edge: the width follows the height, centred on the old middle column.
    Rect top_or_bottom_edge(bool top) const {
        Rect out{0, top ? Y + dy : Y, 0, top ? H - dy : H + dy};
        out.w = nearest(out.h * r);
        out.x = nearest(cx - out.h * r / 2);
        if (out.w < m || out.h < m) {
            if (wide) {
                out.h = m;
                out.w = nearest(m * r);
                out.x = nearest(cx - m * r / 2);
            } else {
                out.w = m;
                out.h = nearest(m / r);
                out.x = nearest(cx - m / 2.0);
            }
            if (top) out.y = B - out.h;
        }
        return out;
    }

    // A corner: the side that moved further leads, the other follows; the opposite corner
    // stays where it was.
    Rect corner(GrabCode grab) const {
        const bool left = grabs_left(grab);
        const bool top = grabs_top(grab);
        Rect out{X, Y, left ? W - dx : W + dx, top ? H - dy : H + dy};
        // The left corners compare h·r < w, the right ones w > h·r: the same test.
        if (out.h * r < out.w) {
            out.h = nearest(out.w / r);
        } else {
            out.w = nearest(out.h * r);
        }
        if (out.w < m || out.h < m) {
            if (wide) {
                out.h = m;
                out.w = nearest(m * r);
            } else {
                out.w = m;
                out.h = nearest(m / r);
            }
        }
        if (left) out.x = R - out.w;
        if (top) out.y = B - out.h;
        return out;
    }

    Wide X, Y, W, H, R, B;
    double cx, cy, r;
    bool wide;
    Wide dx, dy, m;
};

BoxRect drag(GrabCode grab, const std::optional<BoxRect>& box, double ratio, cv::Point press,
             cv::Point current, const DragRules& rules, int extra_pixel) {
    const Wide move_x = Wide{current.x} - press.x;
    const Wide move_y = Wide{current.y} - press.y;
    const Wide dx = move_x + extra_pixel;
    const Wide dy = move_y + extra_pixel;
    if (grab == kGrabNone || !box) {
        return to_box({std::min(press.x, current.x), std::min(press.y, current.y), std::abs(dx),
                       std::abs(dy)});
    }
    if (grab == kGrabInside || rules.fixed_scale) {
        return to_box({box->x + move_x, box->y + move_y, box->w, box->h});
    }
    const Drag resize(*box, ratio, dx, dy, rules.min_object_size);
    return to_box(rules.fixed_aspect_ratio ? resize.ratio_resize(grab) : resize.free_resize(grab));
}

}  // namespace

BoxRect drag_rect(GrabCode grab, const std::optional<GrabbedBox>& box, cv::Point press,
                  cv::Point current, const DragRules& rules) {
    const std::optional<BoxRect> rect = box ? std::optional<BoxRect>(box->rect) : std::nullopt;
    return drag(grab, rect, box ? box->aspect : 1.0, press, current, rules, 1);
}

BoxRect drag_rect_track(GrabCode grab, const std::optional<BoxRect>& box, cv::Point press,
                        cv::Point current, const DragRules& rules) {
    const double ratio = box ? static_cast<double>(box->w) / box->h : 1.0;
    return drag(grab, box, ratio, press, current, rules, 0);
}

}  // namespace velmora
