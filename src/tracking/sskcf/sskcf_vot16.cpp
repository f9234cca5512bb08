/*
 * Follows one object from frame to frame by adding two per-pixel scores and climbing to the best
 * place for the box. init gives the correlation tracker and the colour models their first state;
 * update takes the box size from the correlation tracker, fills probability maps over the search
 * region, adds the correlation response to them and climbs from the estimate. Learning comes last,
 * at the final box, so a frame is scored with models that have not yet learnt from it. The maps
 * are indexed relative to searchRegion_, which must therefore be set before they are filled or
 * fused.
 */
#include "tracking/sskcf/sskcf_vot16.h"

#include <algorithm>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "tracking/sskcf/spatial_kernel.h"

namespace velmora {

namespace {

// Each value rounded by itself, ties to even.
cv::Rect roundedRect(const cv::Rect2f& box) {
    // Rounding the size apart from the position can move the far edge: x 10.4 with width 20.4 ends
    // at 10 + 20 = 30, though 30.8 would round to 31.
    return {cvRound(box.x), cvRound(box.y), cvRound(box.width), cvRound(box.height)};
}

// The ring of 50 pixels around the box whose colours the first background model learns.
cv::Rect initialSurroundings(const cv::Rect2f& box) {
    constexpr int kRing = 50;
    // The casts drop the fraction instead of rounding: x 200.7 and width 40.9 give a region from
    // 150, 140 wide. Nothing is clipped to the image here.
    return {static_cast<int>(box.x) - kRing, static_cast<int>(box.y) - kRing,
            static_cast<int>(box.width) + 2 * kRing, static_cast<int>(box.height) + 2 * kRing};
}

}  // namespace

std::vector<MapTap> mapTaps(int first, int count, float areaStart, float cellPixels, int cells) {
    std::vector<MapTap> taps(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // Pixel first + i has its centre at first + i + 0.5; cell c has its centre at
        // areaStart + (c + 0.5) * cellPixels.
        const double at = (first + i + 0.5 - areaStart) / cellPixels - 0.5;
        const double clamped = std::clamp(at, 0.0, static_cast<double>(cells - 1));
        MapTap& tap = taps[i];
        // With cells of 4 pixels from areaStart 10, pixel 13 gives 3.5 / 4 - 0.5 = 0.375: low 0,
        // high 1, weight 0.375. Past the last centre low stays at cells - 2 with weight 1, and a
        // single cell gives low = high = 0, so no tap points outside the map.
        tap.low = std::min(static_cast<int>(clamped), std::max(cells - 2, 0));
        tap.high = std::min(tap.low + 1, cells - 1);
        tap.weight = tap.high > tap.low ? clamped - tap.low : 0.0;
    }
    return taps;
}

cv::Rect searchRegionFor(const cv::Rect2f& box, cv::Size imageSize, const SskcfParams& params) {
    const cv::Rect rounded = roundedRect(box);
    // Adding 0.5 before the cast rounds to the nearest pixel: a factor of 0.2 and a 33 x 40 box
    // give 14.6, hence 15 pixels before marginPixels.
    const int margin = static_cast<int>(params.marginFactor * rounded.height +
                                        params.marginFactor * rounded.width + 0.5) +
                       params.marginPixels;
    const cv::Rect widened(rounded.x - margin, rounded.y - margin, rounded.width + 2 * margin,
                           rounded.height + 2 * margin);
    return widened & cv::Rect(cv::Point(0, 0), imageSize);
}

SSKCF_vot16::SSKCF_vot16() : kcf_(KcfOptions{}) {
    scoreKernel_ = &spatialKernel(params_.scoreKernelKind);
}

void SSKCF_vot16::setParams(const void* params) {
    if (params == nullptr) return;
    params_ = *static_cast<const SskcfParams*>(params);
    if (params_.useKcf) {
        const KcfOptions allSet;
        kcf_.setParams(&allSet);
    }
}

bool SSKCF_vot16::init(const cv::Mat& image, const cv::Rect_<float>& box) {
    const int channels = image.channels();
    if (image.empty() || image.depth() != CV_8U || (channels != 1 && channels != 3)) return false;
    scoreKernel_ = &spatialKernel(params_.scoreKernelKind);
    box_ = box;
    // The correlation tracker also checks the box, before the colour models read pixels.
    if (!kcf_.initialize(image, box)) return false;
    // Set only once the correlation tracker has accepted the box. Before the first success the
    // initial -1 matches no image type, so update refuses the frame.
    imageType_ = image.type();

    const int type = channels > 1 ? params_.colourType : CColorHistogram::kGray;
    objectModel_.configure(type, params_.objectKernelKind, params_.gridRows, params_.gridCols);
    backgroundModel_.configure(type, kUniformKernel, 1, 1);
    objectSample_.configure(type, params_.objectKernelKind, params_.gridRows, params_.gridCols);
    backgroundSample_.configure(type, kUniformKernel, 1, 1);
    const cv::Rect rounded = roundedRect(box_);
    objectModel_.buildWeighted(image, rounded);
    backgroundModel_.buildBackground(image, initialSurroundings(box_), rounded);
    return true;
}

bool SSKCF_vot16::update(const cv::Mat& image, cv::Rect_<float>& box) {
    if (image.type() != imageType_ || image.empty()) return false;
    const KcfResponse located = kcf_.locateWithResponse(image);
    box_ = located.box;  // the size for the whole frame
    searchRegion_ = searchRegionFor(box_, image.size(), params_);
    if (searchRegion_.empty()) {
        box = box_;
        return false;
    }

    const size_t blocks = static_cast<size_t>(objectModel_.blockCount());
    if (maps_.size() != blocks) maps_.resize(blocks);
    // Must come before fuseResponse, which adds to the values already in the maps.
    objectModel_.backprojectPosterior(image, maps_, backgroundModel_, searchRegion_);
    fuseResponse(located);
    const BlockMaps blockMaps{maps_, objectModel_.gridRows, objectModel_.gridCols, searchRegion_};
    box_ = climb_.climbToBestPosition(
        blockMaps, {scoreKernel_, params_.stepRadius, params_.maxIterations}, box_);

    if (params_.updateModels) learnColourModels(image);
    kcf_.retrainAt(image, box_);
    box = box_;
    return true;
}

void SSKCF_vot16::fuseResponse(const KcfResponse& response) {
    const cv::Rect area = roundedRect(response.area);
    // Without a usable response the maps stay as the colour models left them, and the climb goes
    // by those alone.
    if (response.map.empty() || area.width <= 0 || area.height <= 0 || response.cellPixels <= 0)
        return;
    const cv::Rect common = area & searchRegion_;
    if (common.empty()) return;
    // The map is stretched bilinearly with each cell's centre at its exact image position, not
    // over the rounded rectangle: half a pixel of offset there, with whole-pixel climbing,
    // pushes the box a pixel every frame.
    const std::vector<MapTap> columns =
        mapTaps(common.x, common.width, response.area.x, response.cellPixels, response.map.cols);
    const std::vector<MapTap> rows =
        mapTaps(common.y, common.height, response.area.y, response.cellPixels, response.map.rows);
    const double weight = params_.kcfWeight;
    for (int y = 0; y < common.height; ++y) {
        const MapTap& row = rows[y];
        const float* upper = response.map.ptr<float>(row.low);
        const float* lower = response.map.ptr<float>(row.high);
        for (zent::CTypedMatrix<double>& map : maps_) {
            // Element (0, 0) of a map is the image pixel at searchRegion_'s corner: with the
            // region at (100, 50), image pixel (120, 60) is row 10, column 20.
            double* values =
                map.rowPtrs[common.y + y - searchRegion_.y] + (common.x - searchRegion_.x);
            for (int x = 0; x < common.width; ++x) {
                const MapTap& column = columns[x];
                const double top =
                    upper[column.low] + column.weight * (upper[column.high] - upper[column.low]);
                const double bottom =
                    lower[column.low] + column.weight * (lower[column.high] - lower[column.low]);
                values[x] += weight * (top + row.weight * (bottom - top));
            }
        }
    }
}

void SSKCF_vot16::learnColourModels(const cv::Mat& image) {
    const cv::Rect rounded = roundedRect(box_);
    objectSample_.buildWeighted(image, rounded);
    objectModel_.blend(params_.objectRate, objectSample_);
    // The region was laid around the correlation tracker's estimate, whereas rounded is the box
    // after the climb.
    backgroundSample_.buildBackground(image, searchRegion_, rounded);
    backgroundModel_.blend(params_.backgroundRate, backgroundSample_);
}

}  // namespace velmora
