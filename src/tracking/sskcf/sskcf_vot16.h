#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include "tracking/kcf/kcf_tracker.h"
#include "tracking/sskcf/color_histogram.h"
#include "tracking/sskcf/position_climb.h"
#include "tracking/sskcf/sskcf_params.h"
#include "zent/tracker.h"

namespace velmora {

// The image region searched around `box`: its rounded rectangle widened on every side by
// marginFactor pixels per pixel of rounded width plus height (rounded) plus marginPixels, then
// clipped to an image of `imageSize`. Width and height are 0 when it misses the image.
cv::Rect searchRegionFor(const cv::Rect2f& box, cv::Size imageSize, const SskcfParams& params);

// Where one image pixel reads a correlation response stretched bilinearly over the image:
// between cells low and high of one axis, `weight` of the way to high.
struct MapTap {
    int low = 0;
    int high = 0;
    double weight = 0.0;
};
// The taps of pixels first .. first + count - 1 along one axis, for a map of `cells` cells of
// cellPixels each whose rectangle starts at areaStart: cell c's centre lies at
// areaStart + (c + 0.5) * cellPixels; pixels beyond the outer centres read the outer cell.
std::vector<MapTap> mapTaps(int first, int count, float areaStart, float cellPixels, int cells);

// Robust single-object tracker. A scale-adaptive correlation tracker gives the box size and a
// first position with its response map; colour models of the object's upper and lower halves
// against its surroundings turn the pixels around that estimate into object probabilities;
// a hill climb over the sum of both cues places the box. Then both colour models and the
// correlation model learn at the final box.
class SSKCF_vot16 : public zent::Tracker {
  public:
    SSKCF_vot16();

    // Takes a `const SskcfParams*` (gridRows and gridCols at least 1); null keeps the current
    // parameters. Histogram types, kernels and the grid take effect at the next init, the
    // rest at the next update.
    void setParams(const void* params) override;

    const SskcfParams& params() const { return params_; }
    const cv::Rect2f& box() const { return box_; }
    // Region searched in the last update.
    const cv::Rect& searchRegion() const { return searchRegion_; }
    // Fused object probability maps of the last update, one per object block.
    const std::vector<zent::CTypedMatrix<double>>& maps() const { return maps_; }
    const CColorHistogram& objectModel() const { return objectModel_; }
    const CColorHistogram& backgroundModel() const { return backgroundModel_; }
    const KCFTracker& kcf() const { return kcf_; }

  protected:
    // `image`: 8-bit, blue-green-red or one channel. False for other images and for boxes the
    // correlation tracker cannot describe.
    bool init(const cv::Mat& image, const cv::Rect_<float>& box) override;
    // False, with the correlation tracker's estimate written, when the search region misses
    // the image; false without touching `box` for an image of another kind than at init.
    bool update(const cv::Mat& image, cv::Rect_<float>& box) override;

  private:
    // Adds the correlation response, stretched over the image area it covers, to every map.
    void fuseResponse(const KcfResponse& response);
    void learnColourModels(const cv::Mat& image);

    SskcfParams params_;
    KCFTracker kcf_;
    CColorHistogram objectModel_;       // learnt, gridRows x gridCols blocks
    CColorHistogram objectSample_;      // this frame's, same configuration
    CColorHistogram backgroundModel_;   // learnt, one block
    CColorHistogram backgroundSample_;  // this frame's
    cv::Rect2f box_;
    cv::Rect searchRegion_;
    std::vector<zent::CTypedMatrix<double>> maps_;
    const zent::CTypedMatrix<double>* scoreKernel_ = nullptr;
    int imageType_ = -1;  // OpenCV type of the images the models were learnt on

    // Working memory reused from frame to frame.
    PositionClimb climb_;
};

}  // namespace velmora
