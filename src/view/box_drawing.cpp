#include "view/box_drawing.h"

#include <algorithm>
#include <cstdlib>

#include <opencv2/imgproc.hpp>

namespace velmora {

namespace {

constexpr int kSelectedOutlineWidth = 3;
constexpr double kSelectedLightening = 84;
constexpr int kLabelRaise = 6;  // the label's baseline lies this far above the box
constexpr double kLabelScale = 0.5;
constexpr int kOutlineWidth = 3;
const cv::Scalar kBlack(0, 0, 0);
constexpr int kLargestLineWidth = 32767;  // OpenCV refuses thicker lines

cv::Scalar lightened(const cv::Scalar& color) {
    cv::Scalar out;
    for (int channel = 0; channel < 3; ++channel) {
        // Capped at full brightness: 100 becomes 184, 200 becomes 255.
        out[channel] = std::min(255.0, color[channel] + kSelectedLightening);
    }
    return out;
}

// The outline cv::rectangle draws (corners (x, y) and (x + w - 1, y + h - 1)) in dashes of
// kDash pixels with gaps of kGap, each side starting with a dash at its corner.
void dashed_rectangle(cv::Mat& canvas, const cv::Rect& rect, const cv::Scalar& color, int width) {
    constexpr int kDash = 6;
    constexpr int kGap = 4;
    const cv::Point corners[] = {{rect.x, rect.y},
                                 {rect.x + rect.width - 1, rect.y},
                                 {rect.x + rect.width - 1, rect.y + rect.height - 1},
                                 {rect.x, rect.y + rect.height - 1}};
    for (int side = 0; side < 4; ++side) {
        const cv::Point from = corners[side];
        const cv::Point to = corners[(side + 1) % 4];
        const int length = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        // Each component is -1, 0 or 1, so step moves one pixel along the side and the same loop
        // serves all four directions.
        const cv::Point step((to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y));
        for (int start = 0; start <= length; start += kDash + kGap) {
            // A side of 22 pixels has length 21 and gets dashes 0 to 5, 10 to 15 and 20 to 21, the
            // last one cut at the corner.
            const int end = std::min(start + kDash - 1, length);
            cv::line(canvas, from + step * start, from + step * end, color, width);
        }
    }
}

}  // namespace

std::string label_and_id(const GtBox& box) {
    std::string text = box.label;
    if (box.id >= 0) text += std::to_string(box.id);
    return text;
}

std::string label_text(const GtBox& box) {
    const std::string text = label_and_id(box);
    return text.empty() && box.difficult != 0 ? "**" : text;
}

void draw_box(cv::Mat& canvas, const GtBox& box, bool selected, bool highlight_new,
              const ColorGenerator& colors, int line_width, LostMark lost) {
    const cv::Rect rect(box.x, box.y, box.w, box.h);
    const cv::Scalar& color = colors.color_for(box.id);
    const bool dashed = lost == LostMark::kShown && box.tracker_lost;
    const auto outline = [&](const cv::Scalar& colour, int width) {
        if (dashed) {
            dashed_rectangle(canvas, rect, colour, width);
        } else {
            cv::rectangle(canvas, rect, colour, width);
        }
    };
    if (selected) {
        // The thin light line goes over the middle of the wider black one, which leaves a dark rim
        // on both sides; line_width has no say here.
        outline(kBlack, kSelectedOutlineWidth);
        outline(lightened(color), 1);
    } else if (highlight_new && box.is_new) {
        outline(kNewBoxColor, drawable_width(line_width));
    } else {
        outline(color, drawable_width(line_width));
    }
}

void draw_label(cv::Mat& canvas, const GtBox& box, LostMark lost) {
    std::string text = label_text(box);
    // Added before the empty test, so a lost box without label or id still shows a mark.
    if (lost == LostMark::kShown && box.tracker_lost) text += "?";
    if (text.empty()) return;
    const cv::Point origin(box.x, box.y - kLabelRaise);
    const cv::Scalar& color = box.difficult != 0 ? kDifficultLabelColor : kLabelColor;
    // The thick black pass comes first to give the coloured letters an outline; in the other order
    // it would cover them.
    cv::putText(canvas, text, origin, cv::FONT_HERSHEY_SIMPLEX, kLabelScale, kBlack, kOutlineWidth,
                cv::LINE_8);
    cv::putText(canvas, text, origin, cv::FONT_HERSHEY_SIMPLEX, kLabelScale, color, 1, cv::LINE_8);
}

int drawable_width(int configured) {
    // A negative thickness would make cv::rectangle fill the box instead of outlining it.
    return std::clamp(configured, 1, kLargestLineWidth);
}

void draw_count(cv::Mat& canvas, int count) {
    if (count <= 0) return;
    cv::putText(canvas, "n=" + std::to_string(count), cv::Point(5, 30), cv::FONT_HERSHEY_DUPLEX,
                1.0, kCountColor, 1, cv::LINE_8);
}

void draw_grab_highlight(cv::Mat& canvas, const BoxRect& box, GrabCode grab, bool whole_box,
                         int line_width) {
    const int width = drawable_width(line_width);
    if (whole_box || grab == kGrabInside) {
        cv::rectangle(canvas, cv::Rect(box.x, box.y, box.w, box.h), kHighlightColor, width);
        return;
    }
    const int left = box.x;
    // Last pixel inside the box, as cv::rectangle draws it: x 10 and w 20 give 29.
    const int right = box.x + box.w - 1;
    const int top = box.y;
    const int bottom = box.y + box.h - 1;
    const auto line = [&](cv::Point from, cv::Point to) {
        cv::line(canvas, from, to, kHighlightColor, width);
    };
    // The sides are tested one by one, so a grab code that holds two of them gets two lines.
    if (grabs_left(grab)) line({left, top + 1}, {left, bottom});
    if (grabs_right(grab)) line({right, top + 1}, {right, bottom});
    if (grabs_top(grab)) line({left + 1, top}, {right, top});
    if (grabs_bottom(grab)) line({left + 1, bottom}, {right, bottom});
}

}  // namespace velmora
