/*
 * Draws onto a colour copy of the frame in a fixed order: the label first, then the tracker boxes,
 * so later boxes cover earlier ones where they meet. Position in the list ties a box to its colour
 * and its legend row.
 */
#include "trackers_real/box_picture.h"

#include <array>

#include <opencv2/imgproc.hpp>

namespace velmora::bench {

namespace {

// Blue, green, red; far enough apart to tell six boxes over street footage.
const std::array<cv::Scalar, 6> kColours = {
    cv::Scalar(0, 0, 255),   cv::Scalar(0, 255, 0),   cv::Scalar(255, 128, 0),
    cv::Scalar(0, 255, 255), cv::Scalar(255, 0, 255), cv::Scalar(255, 255, 0),
};
const cv::Scalar kLabelColour(255, 255, 255);
const cv::Scalar kShadow(0, 0, 0);

void outlinedText(cv::Mat& canvas, const std::string& text, cv::Point at,
                  const cv::Scalar& colour) {
    // The thick dark pass must come first; the thin coloured one then leaves a dark rim that keeps
    // the text readable on any background.
    cv::putText(canvas, text, at, cv::FONT_HERSHEY_SIMPLEX, 0.5, kShadow, 3, cv::LINE_AA);
    cv::putText(canvas, text, at, cv::FONT_HERSHEY_SIMPLEX, 0.5, colour, 1, cv::LINE_AA);
}

}  // namespace

cv::Mat pictureBoxes(const cv::Mat& frame, const cv::Rect_<float>& label,
                     const std::vector<PicturedBox>& boxes) {
    // Copying a cv::Mat shares its pixels, so the clone keeps the drawing out of the caller's
    // frame. A one-channel frame is converted instead, or the colours would be lost.
    cv::Mat canvas = frame.channels() == 1 ? cv::Mat() : frame.clone();
    if (frame.channels() == 1) cv::cvtColor(frame, canvas, cv::COLOR_GRAY2BGR);
    const int lineHeight = 18;
    cv::rectangle(canvas, cv::Rect(label), kLabelColour, 2);
    outlinedText(canvas, "label", {8, lineHeight}, kLabelColour);
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Colours repeat after six boxes: index 6 is red again, like index 0.
        const cv::Scalar& colour = kColours[i % kColours.size()];
        cv::rectangle(canvas, cv::Rect(boxes[i].box), colour, 1);
        const std::string name = boxes[i].tracker + (boxes[i].reported ? "" : "?");
        // Row 1 belongs to the label, so box 0 has its baseline at y = 36.
        outlinedText(canvas, name, {8, lineHeight * static_cast<int>(i + 2)}, colour);
    }
    return canvas;
}

}  // namespace velmora::bench
