/*
 * Tracks a box by flowing its grid points from the last accepted frame to the new one and fitting
 * a similarity to them. Each update computes flow, drops bad points, splits the rest by the mask,
 * fits the object motion, and then moves the box, relearns the mask and lays the grid anew. A
 * reference model may then correct the box, and a final check decides whether the object is lost.
 * The grid, mask and initial model share one cell layout, and flat cell indices link them to the
 * point pairs, so they must change size together.
 */
#include "tracking/lk/lk_tracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "tracking/lk/lk_mask.h"
#include "tracking/lk/lk_validation.h"
#include "zent/utility.h"

namespace velmora {

namespace {

constexpr float kMinInitSide = 10.0f;
constexpr int kDriftWindow = 11;
constexpr double kOutlierRatio = 1.0;
constexpr double kSameBrightness = 10.0;  // gray levels
constexpr double kSameSize = 1.1;         // ratio of (width + height)

cv::Point2f centreOf(const cv::Rect_<float>& box) {
    return {box.x + box.width / 2, box.y + box.height / 2};
}

double clampThreshold(double threshold, const LKTrackerParams& params) {
    return std::clamp(threshold, params.min_res_thr, params.max_res_thr);
}

}  // namespace

// Only the parameters change; an existing grid, its mask and the models stay until later calls
// replace them.
void LKTracker::setParams(const void* params) {
    if (params) params_ = *static_cast<const LKTrackerParams*>(params);
}

bool LKTracker::init(const cv::Mat& image, const cv::Rect_<float>& box) {
    // Taken before any return, so a prepared frame cannot survive a failed call and be used for a
    // later image.
    const LkFramePtr prepared = std::exchange(prepared_, nullptr);
    const cv::Rect_<float> clipped =
        box & cv::Rect_<float>(0.0f, 0.0f, static_cast<float>(image.cols),
                               static_cast<float>(image.rows));
    if (clipped.width < kMinInitSide || clipped.height < kMinInitSide) return false;
    box_ = prevBox_ = gridBox_ = clipped;
    frame_ = previous_ = frameOf(image, prepared);

    const cv::Rect rounded = roundHalfUp(box_);
    grid_ = buildGrid(rounded, gridSteps(rounded.width, rounded.height, params_));
    // Every cell starts as an inlier, since nothing is known yet about other motions.
    mask_.create(grid_.rows, grid_.cols, 0);
    // The initial model is used through its box and grid only; holding its frame would keep
    // a whole-frame pyramid alive for the tracker's lifetime.
    initial_.initialise(nullptr, box_, grid_.points, grid_.rows, grid_.cols, mask_);
    // Unlike the initial model, the reference needs its frame: correctDrift flows from that
    // frame's pyramid.
    reference_.initialise(frame_, box_, grid_.points, grid_.rows, grid_.cols, mask_);
    corners_ = initial_.corners;
    maxDisplacement_ = 0.0;
    lost_ = false;
    presence_.remember(frame_->gray, rounded);
    return true;
}

// Needs a successful init first, because the size check reads frame_.
bool LKTracker::update(const cv::Mat& image, cv::Rect_<float>& box) {
    const LkFramePtr prepared = std::exchange(prepared_, nullptr);
    // Flow cannot find a lost object again: its points would only follow the background.
    if (lost_ || image.empty() || image.size() != frame_->gray.size()) {
        box = box_;  // a frame of another size cannot be compared with the last one
        return false;
    }
    frame_ = frameOf(image, prepared);
    flow_.compute(previous_->pyramid, frame_->pyramid, grid_.points,
                  flowWindowSide(box_, maxDisplacement_, params_), false, params_);

    // The median is taken before large errors are dropped, as it sets their limit, and pairs are
    // split afterwards so that dropped points enter neither list.
    const float medianError = medianInlierError();
    dropLargeErrors(medianError);
    splitPairs();
    const Motion object = objectEstimate(inlierPairs_, medianError, box_, params_);
    const double g = clampThreshold(object.threshold, params_);

    prevBox_ = box_;
    // The box is mapped from the initial one, not from the last, so small errors do not add up
    // from frame to frame.
    const std::optional<cv::Rect_<float>> moved =
        boxFromTransform(object.transform, initial_.box, initial_.box.width, &box_, params_);
    if (moved) {
        // Order matters: learnMask uses cell indices and points of the old grid, so it must finish
        // before replaceGrid, which in turn needs the new box_.
        setBox(*moved, initial_, object.transform);
        if (params_.split_outliers) learnMask(object, g);
        replaceGrid();
    }
    // The reference is renewed only after it has just confirmed the box, so an unconfirmed
    // position cannot become the new reference.
    if (params_.drift_correction && correctDrift()) {
        replaceGrid();
        refreshReference();
    }
    // Judged after drift correction, on the final box and mask of this frame.
    if (moved && objectGone(object, g)) lost_ = true;
    if (moved && !lost_) {
        previous_ = frame_;
        // Includes any drift correction. The maximum never shrinks until the next init; a shift of
        // (3, 4) raises it to at least 5.
        const cv::Point2f shift = centreOf(box_) - centreOf(prevBox_);
        maxDisplacement_ = std::max(maxDisplacement_, std::hypot<double>(shift.x, shift.y));
    }
    box = box_;
    return moved.has_value() && !lost_;
}

LkFramePtr LKTracker::frameOf(const cv::Mat& image, const LkFramePtr& prepared) const {
    if (prepared && prepared->recipe == recipeOf(params_) && prepared->gray.size() == image.size())
        return prepared;
    return makeLkFrame(image, params_);
}

// Returns 0 when no inlier has valid flow. dropLargeErrors tests the same cells, so it then has
// nothing to drop.
float LKTracker::medianInlierError() const {
    std::vector<float> errors;
    for (size_t i = 0; i < flow_.valid.size(); ++i)
        if (flow_.valid[i] && i < mask_.elementCount() && mask_.data[i] == 0)
            errors.push_back(flow_.errors[i]);
    if (errors.empty()) return 0.0f;
    const size_t middle = errors.size() / 2;
    // Only a partial sort is needed. For errors 1, 2, 3, 10 the upper middle value is 3 and the
    // largest value before it is 2, giving 2.5.
    std::nth_element(errors.begin(), errors.begin() + middle, errors.end());
    if (errors.size() % 2) return errors[middle];
    const float upper = errors[middle];
    const float lower = *std::max_element(errors.begin(), errors.begin() + middle);
    return (lower + upper) / 2.0f;
}

// Clears the valid flag itself, so splitPairs and restoreInliers skip these cells too. Cells
// already marked as outliers keep their flow whatever its error.
void LKTracker::dropLargeErrors(float medianError) {
    const float limit = params_.max_err_ratio * medianError;
    for (size_t i = 0; i < flow_.valid.size(); ++i)
        if (flow_.valid[i] && i < mask_.elementCount() && mask_.data[i] == 0 &&
            flow_.errors[i] > limit)
            flow_.valid[i] = 0;
}

// The two lists start from different grids. Inlier pairs run from the initial grid, giving the
// object's motion since the first frame; outlier pairs run from the current grid, giving the
// motion since the last accepted frame. A size mismatch leaves both lists empty.
bool LKTracker::splitPairs() {
    inlierPairs_.clear();
    outlierPairs_.clear();
    const size_t cellCount = grid_.points.size();
    if (mask_.elementCount() != cellCount || initial_.grid.size() != cellCount ||
        flow_.valid.size() != cellCount) {
        if (params_.verbose)
            std::cout << "Error: vector size mismatch in InitInliersOutliers" << std::endl;
        return false;
    }
    for (size_t i = 0; i < cellCount; ++i) {
        if (!flow_.valid[i]) continue;
        const int cell = static_cast<int>(i);
        if (params_.split_outliers && mask_.data[i])
            outlierPairs_.add(grid_.points[i], flow_.points[i], cell, flow_.errors[i]);
        else
            inlierPairs_.add(initial_.grid[i], flow_.points[i], cell, flow_.errors[i]);
    }
    return true;
}

// Rebuilds the mask from both motions, then optionally lets restoreInliers return cells to the
// object. `g` must be the clamped object threshold, and the pairs must come from this frame's
// splitPairs.
void LKTracker::learnMask(const Motion& object, double g) {
    Motion outlier;
    if (outlierPairs_.size() >= params_.min_points)
        outlier = plainEstimate(outlierPairs_, kOutlierRatio, box_, params_);
    // Without an outlier motion, l falls back to the largest allowed threshold.
    double l = clampThreshold(outlier.empty() ? params_.max_res_thr : outlier.threshold, params_);
    updateMask(mask_, inlierPairs_, object, g, outlierPairs_, outlier, l, params_.dilate_inliers);
    if (!params_.restore_inliers || outlierPairs_.size() < params_.min_points) return;

    const PointPairs* restoreFrom = &outlierPairs_;
    // Declared outside the block because restoreFrom may point to it until the end of the method.
    PointPairs unexplained;
    if (params_.filter_outliers) {
        std::vector<cv::Point2f> byObject;
        zent::gTransformPoints(object.transform, initial_.grid, byObject, params_.verbose);
        for (int i = 0; i < outlierPairs_.size(); ++i) {
            // Keeps only outliers the object motion cannot explain. With g = 2, a point 1.5 pixels
            // from its predicted place is left out, so object points do not distort the second
            // outlier fit.
            const cv::Point2f gap = outlierPairs_.to[i] - byObject[outlierPairs_.cells[i]];
            if (std::hypot(gap.x, gap.y) > g)
                unexplained.add(outlierPairs_.from[i], outlierPairs_.to[i], outlierPairs_.cells[i],
                                outlierPairs_.errors[i]);
        }
        const double cellCount = static_cast<double>(mask_.elementCount());
        if (params_.verbose)
            std::cout << "out_n = " << outlierPairs_.size() / cellCount << " -> "
                      << unexplained.size() / cellCount << std::endl;
        // Too few unexplained outliers to fit a motion, so the mask stays as updateMask left it.
        if (unexplained.size() < params_.min_points) return;
        outlier = plainEstimate(unexplained, kOutlierRatio, box_, params_);
        l = clampThreshold(outlier.empty() ? params_.max_res_thr : outlier.threshold, params_);
        restoreFrom = &unexplained;
    }
    const GridFlow flow{initial_.grid, grid_.points, flow_.points, flow_.valid};
    restoreInliers(mask_, flow, object, g, outlier, l, restoreFrom->size(), params_);
}

// Either rebuilds the grid when its row or column count is off by regrid_delta or more, or
// stretches the existing one to the new box. Stretching keeps the cell count, so the mask remains
// valid.
void LKTracker::replaceGrid() {
    if (params_.adaptive_grid && params_.regrid_on_resize) {
        const cv::Rect rounded = roundHalfUp(box_);
        const cv::Point steps = gridSteps(rounded.width, rounded.height, params_);
        // Points sit on both edges, hence the + 1: a height of 80 with step 10 gives 9 rows.
        const int rows = rounded.height / steps.y + 1;
        const int cols = rounded.width / steps.x + 1;
        if (std::abs(rows - grid_.rows) >= params_.regrid_delta ||
            std::abs(cols - grid_.cols) >= params_.regrid_delta) {
            grid_ = buildGrid(rounded, steps);
            // The initial model keeps its box but gets the same number of points.
            initial_.rows = rows;
            initial_.cols = cols;
            // Spreads the points from edge to edge: 9 columns over a width of 80 have 8 gaps of 10
            // pixels.
            initial_.stepX = cols > 1 ? initial_.box.width / (cols - 1) : 0.0f;
            initial_.stepY = rows > 1 ? initial_.box.height / (rows - 1) : 0.0f;
            initial_.grid.clear();
            for (int j = 0; j < rows; ++j)
                for (int i = 0; i < cols; ++i)
                    initial_.grid.emplace_back(initial_.box.x + i * initial_.stepX,
                                               initial_.box.y + j * initial_.stepY);
            // Both masks follow the new layout; otherwise the size checks in splitPairs would
            // leave no pairs on the next frame.
            zent::resizeMaskNearest(initial_.mask, rows, cols);
            zent::resizeMaskNearest(mask_, rows, cols);
            gridBox_ = box_;
            return;
        }
    }
    stretchGrid(grid_, gridBox_, box_);
}

// Flows the reference grid straight into the current frame and, with enough support, replaces the
// box with the one that motion gives. This skips the frames in between and the errors gathered
// over them.
bool LKTracker::correctDrift() {
    const size_t cellCount = grid_.points.size();
    // After a grid rebuild the reference keeps its old layout until it is refreshed.
    if (reference_.grid.size() != cellCount || reference_.mask.elementCount() != cellCount ||
        mask_.elementCount() != cellCount)
        return false;
    // Puts in the current grid as starting positions, since the object may have moved far since
    // the reference frame.
    driftFlow_.points = grid_.points;
    driftFlow_.compute(reference_.frame->pyramid, frame_->pyramid, reference_.grid, kDriftWindow,
                       true, params_);
    // Here 1 means usable, the reverse of mask_, where 0 is the inlier.
    zent::CTypedMatrix<unsigned char> support(grid_.rows, grid_.cols, 0);
    for (size_t i = 0; i < cellCount; ++i)
        support.data[i] = reference_.mask.data[i] == 0 && driftFlow_.valid[i] ? 1 : 0;
    majorityFilter(support);
    PointPairs pairs;
    for (size_t i = 0; i < cellCount; ++i) {
        if (!support.data[i]) continue;
        // Supported cells become inliers even if the correction is rejected further down.
        mask_.data[i] = 0;
        pairs.add(reference_.grid[i], driftFlow_.points[i], static_cast<int>(i),
                  driftFlow_.errors[i]);
    }
    // With min_drift_support 0.3 and 60 cells, at least 18 pairs are needed.
    if (pairs.size() < params_.min_drift_support * static_cast<double>(cellCount)) return false;
    const Motion motion = plainEstimate(pairs, kOutlierRatio, box_, params_);
    const std::optional<cv::Rect_<float>> corrected =
        boxFromTransform(motion.transform, reference_.box, initial_.box.width, nullptr, params_);
    if (!corrected) return false;
    // The transform starts from reference coordinates, so the corners must come from reference_ as
    // well.
    setBox(*corrected, reference_, motion.transform);
    if (params_.verbose) std::cout << "Drift restored by reference model" << std::endl;
    return true;
}

void LKTracker::refreshReference() {
    const size_t cellCount = mask_.elementCount();
    const size_t inliers = std::count(mask_.data, mask_.data + cellCount, 0);
    // A mask with few inliers would make a poor reference, so the old one is kept.
    if (inliers < params_.min_model_support * static_cast<double>(cellCount)) return;
    const double referenceMean =
        zent::regionMeanStdDev(reference_.frame->gray, roundHalfUp(reference_.box)).mean;
    const double currentMean = zent::regionMeanStdDev(frame_->gray, roundHalfUp(box_)).mean;
    double sizeRatio = (box_.width + box_.height) / (reference_.box.width + reference_.box.height);
    // Makes growth and shrinkage comparable: 0.8 becomes 1.25, which exceeds kSameSize and
    // triggers a renewal.
    if (sizeRatio < 1.0) sizeRatio = 1.0 / sizeRatio;
    if (std::abs(referenceMean - currentMean) < kSameBrightness && sizeRatio < kSameSize) return;
    reference_.initialise(frame_, box_, grid_.points, grid_.rows, grid_.cols, mask_);
}

// Any one of three signs is enough: few inlier cells, few points following the object motion, or
// pixels that match the first frame's background better than the object.
bool LKTracker::objectGone(const Motion& object, double g) const {
    const double cells = static_cast<double>(mask_.elementCount());
    if (cells == 0) return true;
    const double inlierShare = std::count(mask_.data, mask_.data + mask_.elementCount(), 0) / cells;
    // Divides by all cells, so points with failed flow count against the object: 45 good residuals
    // in 60 cells give 0.75.
    const double motionShare = std::count_if(object.residuals.begin(), object.residuals.end(),
                                             [g](double residual) { return residual <= g; }) /
                               cells;
    const double backgroundLead = presence_.backgroundLead(frame_->gray, roundHalfUp(box_));
    const bool gone = inlierShare < params_.min_inlier_share ||
                      motionShare < params_.min_motion_share ||
                      backgroundLead > params_.background_margin;
    if (gone && params_.verbose)
        std::cout << "Object lost: inlier share = " << inlierShare
                  << ", motion share = " << motionShare << ", background lead = " << backgroundLead
                  << std::endl;
    return gone;
}

// `transform` must map from the coordinates of `model`. The corners follow it exactly and may turn
// with the object, while box_ stays upright.
void LKTracker::setBox(const cv::Rect_<float>& newBox, const LkModel& model,
                       const cv::Mat& transform) {
    box_ = newBox;
    const std::vector<cv::Point2f> modelCorners(model.corners.begin(), model.corners.end());
    std::vector<cv::Point2f> mapped;
    zent::gTransformPoints(transform, modelCorners, mapped, params_.verbose);
    std::copy(mapped.begin(), mapped.end(), corners_.begin());
}

}  // namespace velmora
