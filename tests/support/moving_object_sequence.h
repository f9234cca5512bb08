#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

namespace velmora::testing {

// How a generated tracking sequence looks and moves: a textured coloured object over a
// textured background, its centre moving by `velocity` pixels a frame along x and y (plus a
// vertical sway), its size scaled by `growth` a frame.
struct SequencePlan {
    cv::Size frameSize{320, 240};
    int frames = 60;
    cv::Rect2f start{60.0f, 90.0f, 48.0f, 40.0f};
    cv::Point2f velocity{2.5f, 0.5f};
    float swayAmplitude = 12.0f;
    float growth = 1.0f;
    bool gray = false;
    unsigned seed = 7;
};

// Frames with the object's true rectangle in each.
struct MovingObjectSequence {
    std::vector<cv::Mat> frames;
    std::vector<cv::Rect2f> truth;
};

MovingObjectSequence makeMovingObjectSequence(const SequencePlan& plan);

// Area of the intersection over the area of the union, 0 when either box is empty.
double intersectionOverUnion(const cv::Rect2f& a, const cv::Rect2f& b);

}  // namespace velmora::testing
