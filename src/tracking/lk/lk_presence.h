#pragma once

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

namespace velmora {

// Normalized cross-correlation of two gray images of one size, in -1..1; 0 when either is
// flat (no evidence either way) or the sizes differ.
double normalizedCorrelation(const cv::Mat& a, const cv::Mat& b);

// The first frame of a run kept as two models: the object's look inside its first box, and the
// scene around it. A box that has slid off its object onto still background shows what the
// first frame showed at that place better than it shows the object.
class ObjectPresence {
  public:
    // `gray` is kept by reference: it must not change afterwards (the tracker's frames never do).
    void remember(const cv::Mat& gray, const cv::Rect& box);
    // How much better the pixels of `box` in `gray` match the first frame at the same place
    // than the object's first look (correlation difference, -2..2); 0 without evidence: before
    // remember, for a box of another image size, or a box mostly outside the image.
    double backgroundLead(const cv::Mat& gray, const cv::Rect& box) const;

  private:
    cv::Mat scene_;   // the first frame
    cv::Rect first_;  // the object's box on it, inside the image
};

}  // namespace velmora
