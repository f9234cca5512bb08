/*
 * Renders a short tracking clip in memory. Two random textures are drawn once from the plan's
 * seed, then each frame pastes the resized object onto a copy of the background. The frame and its
 * exact rectangle are stored together, so one index addresses the same moment in both lists. The
 * overlap ratio at the end compares two such rectangles.
 */
#include "support/moving_object_sequence.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

namespace velmora::testing {

namespace {

// Smooth random colour texture: coarse noise enlarged, with fine grain on top.
cv::Mat randomTexture(cv::RNG& rng, cv::Size size, int coarseCell, int grain) {
    // The floor of 2 keeps the grid usable when a cell is larger than the image; 64 x 64 with
    // cells of 8 gives 8 x 8 colours.
    cv::Mat coarse(std::max(2, size.height / coarseCell), std::max(2, size.width / coarseCell),
                   CV_8UC3);
    rng.fill(coarse, cv::RNG::UNIFORM, 0, 256);
    cv::Mat texture;
    cv::resize(coarse, texture, size, 0, 0, cv::INTER_CUBIC);
    cv::Mat noise(size, CV_8UC3);
    rng.fill(noise, cv::RNG::UNIFORM, 0, grain);
    // 8-bit addition saturates, so bright spots stop at 255 instead of wrapping round to dark.
    texture += noise;
    return texture;
}

}  // namespace

MovingObjectSequence makeMovingObjectSequence(const SequencePlan& plan) {
    cv::RNG rng(plan.seed);
    const cv::Mat background = randomTexture(rng, plan.frameSize, 24, 24) * 0.6;
    const cv::Mat object = randomTexture(rng, cv::Size(64, 64), 8, 16);

    MovingObjectSequence sequence;
    const cv::Point2f startCentre(plan.start.x + plan.start.width / 2,
                                  plan.start.y + plan.start.height / 2);
    for (int t = 0; t < plan.frames; ++t) {
        const float scale = std::pow(plan.growth, static_cast<float>(t));
        const cv::Size2f size(plan.start.width * scale, plan.start.height * scale);
        // With the default plan, frame 10 has its centre at x = 84 + 25 = 109 and y = 110 + 5 + 12
        // * sin(1.5), about 127.
        const cv::Point2f centre(
            startCentre.x + plan.velocity.x * t,
            startCentre.y + plan.velocity.y * t + plan.swayAmplitude * std::sin(0.15f * t));
        const cv::Rect2f truth(centre.x - size.width / 2, centre.y - size.height / 2, size.width,
                               size.height);

        cv::Mat frame = background.clone();
        // Only the drawing is rounded to whole pixels; the stored truth keeps its fractions.
        const cv::Rect drawn(cvRound(truth.x), cvRound(truth.y), cvRound(truth.width),
                             cvRound(truth.height));
        cv::Mat scaled;
        cv::resize(object, scaled, drawn.size(), 0, 0, cv::INTER_LINEAR);
        const cv::Rect visible = drawn & cv::Rect(0, 0, frame.cols, frame.rows);
        // The visible part is shifted into the object's own coordinates: a 48 wide object at x =
        // -10 is copied from its column 10 on, 38 columns wide.
        scaled(visible - drawn.tl()).copyTo(frame(visible));
        if (plan.gray) cv::cvtColor(frame, frame, cv::COLOR_BGR2GRAY);
        sequence.frames.push_back(frame);
        sequence.truth.push_back(truth);
    }
    return sequence;
}

double intersectionOverUnion(const cv::Rect2f& a, const cv::Rect2f& b) {
    const double overlap = (a & b).area();
    const double joint = a.area() + b.area() - overlap;
    return joint > 0.0 ? overlap / joint : 0.0;
}

}  // namespace velmora::testing
