#pragma once

#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

namespace velmora::bench {

// One tracker's box on the pictured frame.
struct PicturedBox {
    std::string tracker;
    cv::Rect_<float> box;
    bool reported = true;  // false: the tracker said it lost the object
};

// A copy of `frame` with the hand label in white and every tracker's box in its own colour, a
// legend in the top-left corner; a tracker that reported a loss has "?" after its name.
cv::Mat pictureBoxes(const cv::Mat& frame, const cv::Rect_<float>& label,
                     const std::vector<PicturedBox>& boxes);

}  // namespace velmora::bench
