#pragma once

#include <array>
#include <utility>
#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include "tracking/lk/lk_flow.h"
#include "tracking/lk/lk_frame.h"
#include "tracking/lk/lk_grid.h"
#include "tracking/lk/lk_model.h"
#include "tracking/lk/lk_motion.h"
#include "tracking/lk/lk_presence.h"
#include "tracking/lk/lk_tracker_params.h"
#include "zent/tracker.h"
#include "zent/typed_matrix.h"

namespace velmora {

// Follows one box with pyramidal Lucas-Kanade flow on a grid of points, fitting a similarity
// from the first frame's grid to the points' current positions. Points that move otherwise
// (background, occluders) are kept apart by a per-cell mask, and a periodically refreshed
// reference model pulls the box back when it drifts. The box keeps the first box's aspect.
// When the object's cells collapse or the box shows the still scene instead of the object, the
// tracker says the object is lost, and keeps saying so until it is started again.
class LKTracker : public zent::Tracker {
  public:
    LKTracker() = default;
    ~LKTracker() override = default;
    // Takes a const LKTrackerParams*; null keeps the current parameters.
    void setParams(const void* params) override;

    const LKTrackerParams& params() const { return params_; }
    // The grid laid over the box and its inlier (0) / outlier (1) cells.
    const PointGrid& grid() const { return grid_; }
    const zent::CTypedMatrix<unsigned char>& mask() const { return mask_; }

    // The next init or update takes `frame`, made by the caller from that call's image, instead
    // of preparing the image itself; so trackers on the same image prepare it once. A frame of
    // another recipe or size is not taken. Null withdraws a frame not yet taken.
    void usePreparedFrame(LkFramePtr frame) { prepared_ = std::move(frame); }

  protected:
    // Fails when the box, clipped to the image, is under 10 pixels wide or high.
    bool init(const cv::Mat& image, const cv::Rect_<float>& box) override;
    // Always writes the tracker's box; false when this frame's motion was rejected, and the
    // next call then flows again from the last accepted frame; false from the frame on which
    // the object is judged gone until the next init.
    bool update(const cv::Mat& image, cv::Rect_<float>& box) override;

  private:
    LkFramePtr frameOf(const cv::Mat& image, const LkFramePtr& prepared) const;
    float medianInlierError() const;
    void dropLargeErrors(float medianError);
    bool splitPairs();
    void learnMask(const Motion& object, double g);
    void replaceGrid();
    bool correctDrift();
    void refreshReference();
    bool objectGone(const Motion& object, double g) const;
    void setBox(const cv::Rect_<float>& newBox, const LkModel& model, const cv::Mat& transform);

    LKTrackerParams params_;
    cv::Rect_<float> box_;
    cv::Rect_<float> prevBox_;
    cv::Rect_<float> gridBox_;
    LkFramePtr frame_;     // the frame of the last call
    LkFramePtr previous_;  // the last frame whose motion was accepted
    LkFramePtr prepared_;
    PointGrid grid_;
    LkFlow flow_;  // its points are the grid's positions in the current frame
    zent::CTypedMatrix<unsigned char> mask_;
    std::array<cv::Point2f, 4> corners_{};
    double maxDisplacement_ = 0.0;
    bool lost_ = false;
    ObjectPresence presence_;
    LkModel initial_;
    LkModel reference_;

    // Scratch of one update, kept to avoid reallocating every frame.
    PointPairs inlierPairs_;
    PointPairs outlierPairs_;
    LkFlow driftFlow_;
};

}  // namespace velmora
