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

// One drag of a grabbed box. `dx`, `dy` are the pointer difference plus the extra pixel of
// the drag kind; `move_x`, `move_y` the plain difference.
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

    Rect free_resize(GrabCode grab) const {
        Rect out{X, Y, W, H};
        switch (grab) {
            case kGrabLeft:
                if (W - dx < m || H < m) {
                    out.w = m;
                    out.x = R - m;
                } else {
                    out.w = W - dx;
                    out.x = X + dx;
                }
                break;
            case kGrabRight:
                out.w = (W + dx < m || H < m) ? m : W + dx;
                break;
            case kGrabTop:
                if (H - dy < m || W < m) {
                    out.h = m;
                    out.y = B - m;
                } else {
                    out.h = H - dy;
                    out.y = Y + dy;
                }
                break;
            case kGrabBottom:
                out.h = (H + dy < m || W < m) ? m : H + dy;
                break;
            case kGrabTopLeft:
                width_from_left(out);
                height_from_top(out);
                break;
            case kGrabBottomLeft:
                width_from_left(out);
                out.h = std::max(H + dy, m);
                break;
            case kGrabTopRight:
                out.w = std::max(W + dx, m);
                height_from_top(out);
                break;
            case kGrabBottomRight:
                out.w = std::max(W + dx, m);
                out.h = std::max(H + dy, m);
                break;
            default:
                break;
        }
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
    void width_from_left(Rect& out) const {
        if (W - dx >= m) {
            out.w = W - dx;
            out.x = X + dx;
        } else {
            out.w = m;
            out.x = R - m;
        }
    }

    void height_from_top(Rect& out) const {
        if (H - dy >= m) {
            out.h = H - dy;
            out.y = Y + dy;
        } else {
            out.h = m;
            out.y = B - m;
        }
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
        const bool left = grab == kGrabTopLeft || grab == kGrabBottomLeft;
        const bool top = grab == kGrabTopLeft || grab == kGrabTopRight;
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
