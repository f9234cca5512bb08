#pragma once

#include <string>

#include <opencv2/core/mat.hpp>

#include "annotation/gt_box.h"
#include "view/color_generator.h"
#include "view/grab_code.h"

namespace velmora {

// Colours (blue, green, red) of what the view draws besides the box colours.
inline const cv::Scalar kNewBoxColor(255, 0, 255);
inline const cv::Scalar kPreviewColor(0, 255, 255);
inline const cv::Scalar kCrossHairColor(0, 255, 255);
inline const cv::Scalar kHighlightColor(0, 0, 255);
inline const cv::Scalar kLabelColor(0, 255, 0);
inline const cv::Scalar kDifficultLabelColor(0, 0, 255);
inline const cv::Scalar kCountColor(0, 255, 0);
// The interpolated track's box: on a keyframe, and on the frames between keyframes.
inline const cv::Scalar kKeyframeColor(255, 0, 255);
inline const cv::Scalar kInterpolatedColor(0, 0, 0);

// A box's label and ID run together ("car12"): the label alone without an ID, the ID alone
// without a label, nothing for neither.
std::string label_and_id(const GtBox& box);
// The text drawn above a box: its label and ID, "**" for an unnamed difficult box, nothing for
// an unnamed plain one.
std::string label_text(const GtBox& box);

// Whether a box its tracker lost is drawn as such: in the view, so that it is never taken for
// a tracked one; not in exported images, which show the annotation as saved.
enum class LostMark { kHidden, kShown };

// The outline of one box. A box of a selected trajectory gets a black frame around its
// lightened colour; otherwise, with `highlight_new`, a new box is drawn in magenta; else
// the box takes its ID's colour. With the lost mark shown, a box its tracker lost has a
// dashed outline.
void draw_box(cv::Mat& canvas, const GtBox& box, bool selected, bool highlight_new,
              const ColorGenerator& colors, int line_width, LostMark lost = LostMark::kHidden);
// The label text of one box, outlined in black, just above its top-left corner; with the lost
// mark shown, a "?" follows the text of a box its tracker lost.
void draw_label(cv::Mat& canvas, const GtBox& box, LostMark lost = LostMark::kHidden);
// "n=<count>" in the top-left corner; nothing for a count of 0.
void draw_count(cv::Mat& canvas, int count);
// Marks the part of `box` that `grab` holds: the edge, the two edges meeting at a corner,
// or the whole outline for the inside or when `whole_box`.
void draw_grab_highlight(cv::Mat& canvas, const BoxRect& box, GrabCode grab, bool whole_box,
                         int line_width);

// A configured line width as OpenCV draws it: at least 1 (0 would be refused and a negative
// width would fill the box) and at most OpenCV's largest thickness.
int drawable_width(int configured);

}  // namespace velmora
