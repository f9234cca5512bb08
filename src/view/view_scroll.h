#pragma once

#include <opencv2/core/types.hpp>

#include "view/view_state.h"

namespace velmora {

// The view arithmetic of zooming and scrolling. `image` is the size of the frame shown; the
// scroll position is the image point at the window's top-left corner and always lets the
// zoomed part lie inside the image. Each returns whether the scroll position or zoom changed.

// Limits the scroll position to 0 .. W - W/zoom and 0 .. H - H/zoom.
void clamp_scroll(ViewState& view, cv::Size image);
// The part of the image the window shows: all of it at zoom 1, else W/zoom x H/zoom from the
// (clamped) scroll position.
cv::Rect shown_region(ViewState& view, cv::Size image);

// Changes the zoom to `new_zoom` keeping the image point under `anchor` (a window point)
// where it is. Nothing happens outside the zoom limits.
bool zoom_at(ViewState& view, cv::Size image, int new_zoom, cv::Point anchor);
// Moves the view by (dx, dy) image pixels; nothing at zoom 1.
bool scroll_by(ViewState& view, cv::Size image, int dx, int dy);
// Lets the picture follow the pointer of a scroll drag that began at window point `start`
// with the scroll position `start_scroll`.
bool drag_scroll(ViewState& view, cv::Size image, cv::Point start, cv::Point start_scroll,
                 cv::Point current);

}  // namespace velmora
