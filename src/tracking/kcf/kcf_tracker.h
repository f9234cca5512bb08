#pragma once

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include "tracking/kcf/fhog.h"
#include "tracking/kcf/kcf_options.h"
#include "tracking/kcf/response_peak.h"
#include "tracking/kcf/spectra.h"
#include "zent/tracker.h"

namespace velmora {

// Size of the feature grid every patch of one run is described by.
struct KcfGrid {
    int rows = 0;
    int cols = 0;
    int channels = 0;
};

// One detection without learning: the object's new rectangle and the correlation response
// that placed it.
struct KcfResponse {
    cv::Rect_<float> box;
    float cellPixels = 0.0f;  // image pixels per response cell side
    cv::Rect_<float> area;    // image rectangle the response map covers
    cv::Mat map;  // float, grid rows x grid columns; valid until the tracker's next call
};

// Kernelized correlation filter tracker: learns a Fourier-domain filter from the patch around
// the object, finds its response peak in each new frame (also at one smaller and one larger
// scale) and blends the new appearance into the model.
class KCFTracker : public zent::Tracker {
  public:
    explicit KCFTracker(const KcfOptions& options = {});

    // Takes a `const KcfOptions*`; null keeps the current options.
    void setParams(const void* params) override;

    // Finds the object in `image` without learning; moves the box and may change its scale.
    // Returns an empty map (and the box unchanged) when there is no model.
    KcfResponse locateWithResponse(const cv::Mat& image);
    // Moves the box to `box` and learns the appearance there; nothing without a model.
    void retrainAt(const cv::Mat& image, const cv::Rect_<float>& box);

    const KcfOptions& options() const { return options_; }
    const cv::Rect_<float>& box() const { return box_; }
    float learnRate() const { return learnRate_; }
    float kernelSigma() const { return kernelSigma_; }
    int cellSize() const { return cellSize_; }
    bool labOn() const { return labOn_; }
    // Pixels every patch is resized to, and image pixels per template pixel.
    cv::Size templateExtent() const { return templateExtent_; }
    float extractionScale() const { return extractionScale_; }
    KcfGrid gridSize() const { return grid_; }

  protected:
    // `image`: 8-bit, 1, 3 (blue-green-red) or 4 channels. False for an empty or other image,
    // a box without a finite positive size, or a box too thin to give any feature cells.
    bool init(const cv::Mat& image, const cv::Rect_<float>& box) override;
    bool update(const cv::Mat& image, cv::Rect_<float>& box) override;

  private:
    void configure();
    // Features of the patch around the box, window applied, into `features_`; false when the
    // patch gives no cells. The first call of a run fixes the template and the grid.
    bool extractFeatures(const cv::Mat& image, bool first, float scaleAdjust);
    cv::Mat preparePatch(const cv::Mat& image, const cv::Rect& window);
    void computeSpectra(const cv::Mat& features, cv::Mat& spectra) const;
    // Gaussian kernel correlation of two feature sets, given with their spectra, into kernel_.
    void kernelCorrelation(const cv::Mat& x1, const cv::Mat& spectra1, const cv::Mat& x2,
                           const cv::Mat& spectra2);
    void learnModel(float rate);
    // Response of the newest features against the model into `response`; its peak.
    ResponsePeak detect(cv::Mat& response);
    void makeCosineWindow();
    void makeTargetSpectrum();
    void locate(const cv::Mat& image, KcfResponse& result);
    void allocateModel();

    // Configuration (from the options, adapted to the image's channels at init).
    KcfOptions options_;
    float learnRate_ = 0.0f;
    float kernelSigma_ = 0.0f;
    float regularizer_ = 0.0f;
    int cellSize_ = 1;
    float paddingFactor_ = 0.0f;
    float targetSigmaFactor_ = 0.0f;
    int templateSide_ = 1;
    float scaleStep_ = 1.0f;
    float scalePenalty_ = 1.0f;
    bool hogOn_ = false;
    bool labOn_ = false;
    cv::Mat labPalette_;

    // Object and model.
    cv::Rect_<float> box_;
    bool hasModel_ = false;
    cv::Mat alphaSpectrum_;     // learnt dual coefficients, grid rows x cols, (re, im)
    cv::Mat targetSpectrum_;    // spectrum of the desired Gaussian response
    cv::Mat templateFeatures_;  // learnt appearance, channels x cells
    cv::Mat templateSpectra_;   // its per-channel spectra, channels x cells, (re, im)
    cv::Mat cosineWindow_;      // 1 x cells, applied to every channel
    KcfGrid grid_;
    cv::Size templateExtent_;
    float extractionScale_ = 1.0f;

    // Working memory reused from frame to frame.
    GridTransforms transforms_;
    cv::Mat padded_, resized_, converted_, lab_, labHistograms_;
    HogCellMap hog_;
    cv::Mat features_, featureSpectra_;
    cv::Mat crossSpectrum_, correlation_, kernel_, kernelSpectrum_, productSpectrum_;
    cv::Mat response_, candidateResponse_;
};

}  // namespace velmora
