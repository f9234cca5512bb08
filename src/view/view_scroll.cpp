/*
 * Computes the visible part of the image from a whole-number zoom and a scroll position. Changes
 * are written first and clamped afterwards, so targets beyond an edge are allowed, and scroll_to
 * compares after clamping, so pushing against an edge reports no change.
 */
#include "view/view_scroll.h"

#include <algorithm>

namespace velmora {

namespace {

int clamped(int value, int largest) {
    return std::min(std::max(value, 0), largest);
}

// Sets the scroll position, clamped; true when it changed.
bool scroll_to(ViewState& view, cv::Size image, cv::Point target) {
    const cv::Point before(view.scroll_x, view.scroll_y);
    view.scroll_x = target.x;
    view.scroll_y = target.y;
    clamp_scroll(view, image);
    return cv::Point(view.scroll_x, view.scroll_y) != before;
}

}  // namespace

void clamp_scroll(ViewState& view, cv::Size image) {
    const int zoom = std::max(view.zoom, 1);
    // For width 640 at zoom 3 the region is 213 wide, so the largest scroll is 427.
    view.scroll_x = clamped(view.scroll_x, image.width - image.width / zoom);
    view.scroll_y = clamped(view.scroll_y, image.height - image.height / zoom);
}

cv::Rect shown_region(ViewState& view, cv::Size image) {
    if (view.zoom < 2) return {0, 0, image.width, image.height};
    clamp_scroll(view, image);
    return {view.scroll_x, view.scroll_y, image.width / view.zoom, image.height / view.zoom};
}

bool zoom_at(ViewState& view, cv::Size image, int new_zoom, cv::Point anchor) {
    const int zoom = view.zoom;
    if (new_zoom == zoom || new_zoom < view.zoom_min || new_zoom > view.zoom_max) return false;
    view.zoom = new_zoom;
    // The anchor counts pixels of the shown region. From zoom 2 to 3 with scroll 100 and anchor
    // 150, scroll becomes 100 + 150 - 100 = 150, and image column 250 stays put.
    view.scroll_x += anchor.x - (zoom * anchor.x) / new_zoom;
    view.scroll_y += anchor.y - (zoom * anchor.y) / new_zoom;
    clamp_scroll(view, image);
    return true;
}

bool scroll_by(ViewState& view, cv::Size image, int dx, int dy) {
    if (view.zoom < 2) return false;
    return scroll_to(view, image, {view.scroll_x + dx, view.scroll_y + dy});
}

bool drag_scroll(ViewState& view, cv::Size image, cv::Point start, cv::Point start_scroll,
                 cv::Point current) {
    return scroll_to(view, image, start_scroll + (start - current));
}

}  // namespace velmora
