/*
 * Finds which box, and which part of it, a point grabs. One pass over the boxes keeps two
 * candidates: the box with the nearest edge and, among those containing the point, the one whose
 * edge is nearest. The tolerance is applied to the edge candidate only after the pass, and an edge
 * within it beats an inside. The winning edge then becomes a corner if the point is close enough
 * to one of its ends.
 */
#include "view/hit_test.h"

#include <array>
#include <cstdint>
#include <limits>

namespace velmora {

namespace {

constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max();

// Works in 64 bits because squared pixel distances can overflow an int: 50000 squared is
// 2,500,000,000.
std::int64_t squared(std::int64_t value) {
    return value * value;
}

// The nearest edge of one box whose band (the box widened by the tolerance along the edge)
// holds the point; kFar and kGrabNone when there is none.
struct EdgeDistance {
    std::int64_t distance = kFar;
    GrabCode edge = kGrabNone;
};

// Distances are squared and measured to the edge's whole line, so the band test is what drops
// points past its ends. For a box at (10, 10) sized 100 by 50 with tolerance 7, point (12, 14) is
// 4 from the left and 16 from the top: left wins.
EdgeDistance nearest_edge(const BoxRect& box, cv::Point p, int tolerance) {
    const std::int64_t x = box.x, y = box.y, w = box.w, h = box.h, t = tolerance;
    const bool in_rows = y - t <= p.y && p.y <= y + h + t;
    const bool in_columns = x - t <= p.x && p.x <= x + w + t;
    const std::array<std::pair<bool, std::int64_t>, 4> edges = {{
        {in_rows, squared(p.x - x)},
        {in_rows, squared(p.x - x - w)},
        {in_columns, squared(p.y - y)},
        {in_columns, squared(p.y - y - h)},
    }};
    // Same order as `edges`, since one index reads both.
    static constexpr std::array<GrabCode, 4> kEdges = {kGrabLeft, kGrabRight, kGrabTop,
                                                       kGrabBottom};
    EdgeDistance nearest;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // Strictly smaller: a tie keeps the earlier of left, right, top, bottom.
        if (edges[i].first && edges[i].second < nearest.distance) {
            nearest = {edges[i].second, kEdges[i]};
        }
    }
    return nearest;
}

// Half-open: column x + w and row y + h lie outside, so a box of zero width or height contains
// nothing.
bool contains(const BoxRect& box, cv::Point p) {
    return box.x <= p.x && p.x < static_cast<std::int64_t>(box.x) + box.w && box.y <= p.y &&
           p.y < static_cast<std::int64_t>(box.y) + box.h;
}

// Turns a grabbed edge into the corner it ends in when that corner's row or column is
// strictly nearer than the other end and within the tolerance.
GrabCode refine_to_corner(const BoxRect& box, GrabCode edge, cv::Point p, std::int64_t limit) {
    const std::int64_t to_top = squared(p.y - static_cast<std::int64_t>(box.y));
    const std::int64_t to_bottom = squared(p.y - static_cast<std::int64_t>(box.y) - box.h);
    const std::int64_t to_left = squared(p.x - static_cast<std::int64_t>(box.x));
    const std::int64_t to_right = squared(p.x - static_cast<std::int64_t>(box.x) - box.w);
    const auto pick = [limit](std::int64_t first, std::int64_t second, GrabCode first_corner,
                              GrabCode second_corner, GrabCode plain) {
        // Equal distances fall to the second corner: midway along an edge 10 long both are 25,
        // within a limit of 49, so the bottom or right corner is taken.
        if (first < second) return first <= limit ? first_corner : plain;
        return second <= limit ? second_corner : plain;
    };
    switch (edge) {
        case kGrabLeft:
            return pick(to_top, to_bottom, kGrabTopLeft, kGrabBottomLeft, kGrabLeft);
        case kGrabRight:
            return pick(to_top, to_bottom, kGrabTopRight, kGrabBottomRight, kGrabRight);
        case kGrabTop:
            return pick(to_left, to_right, kGrabTopLeft, kGrabTopRight, kGrabTop);
        case kGrabBottom:
            return pick(to_left, to_right, kGrabBottomLeft, kGrabBottomRight, kGrabBottom);
        default:
            return edge;
    }
}

template <typename Boxes>
Hit hit_boxes(const Boxes& boxes, cv::Point p, int tolerance) {
    const std::int64_t limit = squared(tolerance);
    int edge_box = -1;
    EdgeDistance edge_best;
    int inside_box = -1;
    std::int64_t inside_best = kFar;
    int index = 0;
    for (const auto& box : boxes) {
        const BoxRect rect{box.x, box.y, box.w, box.h};
        const EdgeDistance nearest = nearest_edge(rect, p, tolerance);
        // Not-greater: of equally near boxes the later one wins.
        if (nearest.edge != kGrabNone && nearest.distance <= edge_best.distance) {
            edge_best = nearest;
            edge_box = index;
        }
        // In nested boxes the closer edge decides: at (50, 50) a 100-wide square from (0, 0) gives
        // 2500 and a 40-wide one from (30, 30) gives 400, so the inner box is grabbed.
        if (contains(rect, p) && nearest.distance <= inside_best) {
            inside_best = nearest.distance;
            inside_box = index;
        }
        ++index;
    }
    if (edge_box >= 0 && edge_best.distance <= limit) {
        const auto& box = boxes[edge_box];
        const BoxRect rect{box.x, box.y, box.w, box.h};
        return {refine_to_corner(rect, edge_best.edge, p, limit), edge_box};
    }
    if (inside_box >= 0) return {kGrabInside, inside_box};
    return {};
}

}  // namespace

Hit hit_test(const FrameGt& frame, cv::Point point, int tolerance) {
    return hit_boxes(frame.boxes(), point, tolerance);
}

Hit hit_test_track(const std::optional<BoxRect>& box, cv::Point point, int tolerance) {
    if (!box) return {};
    // A one-element array lets the track share the pass over frame boxes, and makes its index 0.
    return hit_boxes(std::array<BoxRect, 1>{*box}, point, tolerance);
}

}  // namespace velmora
