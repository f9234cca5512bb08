#pragma once

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include "annotation/gt_box.h"
#include "view/box_drawing.h"
#include "view/grab_code.h"

namespace velmora {

struct ViewSession;

// What the image window shows: the current image with the boxes of a frame, the pointer's
// cross-hair or Shift highlight, and the preview of a box being dragged. Callers hold the
// view lock; the result reaches the screen through the platform's image window.

// Shows frame `frame`'s boxes, labels and count over the current image and, in interpolation
// mode, the track's box there (a keyframe in magenta, an interpolated box in black) with the
// track's label; with nothing to draw the image itself is shown. `highlight_new` draws new
// boxes in the new-box colour.
void draw_frame(ViewSession& ws, int frame, bool highlight_new);
// The current frame's boxes (and the track's box in interpolation mode) with, at image point
// `point`, the cross-hair in `color` or, with `shift`, the highlight of the box part a
// Shift+press there would grab. Does nothing while another hover drawing runs.
void draw_hover(ViewSession& ws, cv::Point point, bool shift,
                const cv::Scalar& color = kCrossHairColor);
// Draws the rectangle a drag from `press` to `current` gives (`box` -1 for a new box) over
// the current frame's other boxes and returns it; while another preview drawing runs it
// only returns it. In interpolation mode the drag shapes the track's box, and every box of
// the frame stays in the picture without the count.
BoxRect draw_preview(ViewSession& ws, GrabCode grab, int box, cv::Point press, cv::Point current);
// Hands `image` to the image window: all of it at zoom 1, else the zoomed part at the scroll
// position (clamped first).
void show_image(ViewSession& ws, const cv::Mat& image);

}  // namespace velmora
