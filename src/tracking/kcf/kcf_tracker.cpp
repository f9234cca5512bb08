/*
 * Follows one object with a kernelised correlation filter. Starting a track fixes the scale, the
 * grid and the target, then learns the model from the first box; each later frame is located first
 * and then blended into the model at the new box. The current box and the extraction scale carry
 * over from frame to frame. Features, spectra and kernel buffers are shared by locating and
 * learning, so features must be extracted and transformed just before either uses them.
 */
#include "tracking/kcf/kcf_tracker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "tracking/kcf/colour_names.h"
#include "tracking/kcf/crop_replicate.h"
#include "tracking/kcf/spectra.h"

namespace velmora {

namespace {

constexpr float kHogClip = 0.2f;
// Must equal the values per cell that projectCellFeatures leaves, as this is the stride used to
// read them.
constexpr int kHogChannels = 31;
constexpr int kColourNameChannels = 15;
// Boxes beyond this side length (pixels) are refused: their windows would not fit in memory.
constexpr float kLargestSide = 1 << 20;

bool usableImage(const cv::Mat& image) {
    const int channels = image.channels();
    return !image.empty() && image.depth() == CV_8U &&
           (channels == 1 || channels == 3 || channels == 4);
}

bool usableBox(const cv::Rect_<float>& box) {
    // Comparisons with NaN are false, so a NaN size is refused as well; position is checked for
    // being finite but may lie outside the image.
    return std::isfinite(box.x) && std::isfinite(box.y) && box.width > 0.0f && box.height > 0.0f &&
           box.width < kLargestSide && box.height < kLargestSide;
}

// Rounds a template side up to the next whole number of cell pairs, plus one more pair.
int roundTemplateSide(int side, int cellSize) {
    // A side that already fits grows as well: with cells of 4, 96 becomes 104 and 57 becomes 64.
    // The cell count is therefore even, and still even once the outer ring is dropped.
    return 2 * cellSize * (side / (2 * cellSize)) + 2 * cellSize;
}

// Hann window over n samples, in double precision, stored as float.
std::vector<float> hann(int n) {
    std::vector<float> h(n, 1.0f);
    // One sample would divide by zero below, so it keeps the weight 1. From two samples on, both
    // ends are zero.
    if (n < 2) return h;
    for (int i = 0; i < n; ++i) {
        h[i] = static_cast<float>(0.5 * (1.0 - std::cos(2.0 * CV_PI * i / (n - 1))));
    }
    return h;
}

// Views one row of a channel matrix as a grid-shaped plane without copying. The row must hold
// grid.rows * grid.cols elements, and the matrix must outlive the view.
cv::Mat planeOf(const cv::Mat& rows, int index, const KcfGrid& grid) {
    return cv::Mat(grid.rows, grid.cols, rows.type(), const_cast<uchar*>(rows.ptr(index)));
}

}  // namespace

KCFTracker::KCFTracker(const KcfOptions& options) : options_(options) {
    configure();
}

void KCFTracker::setParams(const void* params) {
    if (params == nullptr) return;
    // The values in force are saved before configure resets them; init may have switched labOn_ to
    // suit the image, so the old options alone would not tell what the model was learnt with.
    const bool hog = hogOn_, lab = labOn_;
    const int side = templateSide_;
    options_ = *static_cast<const KcfOptions*>(params);
    configure();
    // A model learnt with other features cannot be compared with the new ones.
    if (hog != hogOn_ || lab != labOn_ || side != templateSide_) hasModel_ = false;
}

void KCFTracker::configure() {
    regularizer_ = 0.0001f;
    paddingFactor_ = 2.5f;
    targetSigmaFactor_ = 0.125f;
    if (options_.useHog) {
        learnRate_ = 0.012f;
        kernelSigma_ = 0.6f;
        cellSize_ = 4;
        hogOn_ = true;
        labOn_ = options_.useLab;
        // Colour names come with their own, slower learning rate and narrower kernel.
        if (labOn_) {
            learnRate_ = 0.005f;
            kernelSigma_ = 0.4f;
            targetSigmaFactor_ = 0.1f;
            labPalette_ = labPalette();
        }
    } else {
        // Gray pixels as the only feature channel.
        learnRate_ = 0.075f;
        kernelSigma_ = 0.2f;
        cellSize_ = 1;
        hogOn_ = false;
        labOn_ = false;
    }
    if (options_.multiScale) {
        templateSide_ = 96;
        scaleStep_ = 1.05f;
        scalePenalty_ = 0.95f;
    } else {
        // A step of 1 makes locate skip the scale search. A template side of 1 means no rescaling:
        // the template then takes the padded box size.
        scaleStep_ = 1.0f;
        templateSide_ = options_.fixedWindow ? 96 : 1;
    }
}

bool KCFTracker::init(const cv::Mat& image, const cv::Rect_<float>& box) {
    // Cleared first, so a failed start leaves no model and later updates return false.
    hasModel_ = false;
    if (!usableImage(image) || !usableBox(box)) return false;
    box_ = box;
    const bool colour = image.channels() > 1;
    // Colour names need a colour image. A gray one switches them off together with their learning
    // rate and kernel width, and the next colour image switches them back on if the options ask
    // for them.
    if (!colour && labOn_ && options_.useHog) {
        learnRate_ = 0.012f;
        kernelSigma_ = 0.6f;
        labOn_ = false;
    } else if (colour && !labOn_ && options_.useHog && options_.useLab) {
        learnRate_ = 0.005f;
        kernelSigma_ = 0.4f;
        labOn_ = true;
        if (labPalette_.empty()) labPalette_ = labPalette();
    }
    // This call sets the grid and plans the transforms, which the target spectrum and the model
    // sizes below depend on.
    if (!extractFeatures(image, true, 1.0f)) return false;
    makeTargetSpectrum();
    allocateModel();
    computeSpectra(features_, featureSpectra_);
    // Rate 1 replaces the zeroed model completely with the first sample.
    learnModel(1.0f);
    hasModel_ = true;
    return true;
}

bool KCFTracker::update(const cv::Mat& image, cv::Rect_<float>& box) {
    if (!hasModel_ || !usableImage(image)) return false;
    KcfResponse located;
    // Locating moves box_, and the model then learns at the new place. The result true means that
    // the frame was processed; the height of the peak is not judged.
    locate(image, located);
    retrainAt(image, box_);
    box = box_;
    return true;
}

// Moves the stored box but does not learn, so a caller can judge the response first and then call
// retrainAt with a box of its choice. Without a model or a usable image the last box comes back.
KcfResponse KCFTracker::locateWithResponse(const cv::Mat& image) {
    KcfResponse result;
    result.box = box_;
    if (hasModel_ && usableImage(image)) locate(image, result);
    return result;
}

void KCFTracker::retrainAt(const cv::Mat& image, const cv::Rect_<float>& box) {
    if (!hasModel_ || !usableImage(image) || !usableBox(box)) return;
    box_ = box;
    // Apart from the first extraction the box gives just the centre; the window size follows from
    // extractionScale_, so a box of another size does not change the scale.
    extractFeatures(image, false, 1.0f);
    computeSpectra(features_, featureSpectra_);
    learnModel(learnRate_);
}

void KCFTracker::locate(const cv::Mat& image, KcfResponse& result) {
    const auto columns = static_cast<float>(image.cols);
    const auto rows = static_cast<float>(image.rows);
    // Keep the box touching the image so the search window always overlaps it.
    if (box_.x + box_.width <= 0.0f) box_.x = 1.0f - box_.width;
    if (box_.y + box_.height <= 0.0f) box_.y = 1.0f - box_.height;
    if (box_.x >= columns - 1.0f) box_.x = columns - 2.0f;
    if (box_.y >= rows - 1.0f) box_.y = rows - 2.0f;

    // The centre is taken once, before any resizing, and the displacement found later is measured
    // from it.
    const float cx = box_.x + box_.width * 0.5f;
    const float cy = box_.y + box_.height * 0.5f;
    extractFeatures(image, false, 1.0f);
    computeSpectra(features_, featureSpectra_);
    ResponsePeak best = detect(response_);

    if (options_.scaleSearch && scaleStep_ != 1.0f) {
        // The smaller scale first, then the larger one relative to whichever scale won.
        const auto tryScale = [&](float adjust) {
            extractFeatures(image, false, adjust);
            computeSpectra(features_, featureSpectra_);
            const ResponsePeak candidate = detect(candidateResponse_);
            // A new scale has to win despite the penalty: with 0.95, a peak of 0.60 counts as 0.57
            // and loses to 0.58. The value kept on a win is the unpenalised one.
            if (scalePenalty_ * candidate.value <= best.value) return false;
            best = candidate;
            // Keeps the winner's map in response_, which is reported at the end; the loser's
            // buffer is free for the next test.
            std::swap(response_, candidateResponse_);
            return true;
        };
        // A new size keeps the centre, so the next test looks around the same point.
        const auto resize = [&](float factor) {
            extractionScale_ *= factor;
            box_.width *= factor;
            box_.height *= factor;
            box_.x = cx - box_.width * 0.5f;
            box_.y = cy - box_.height * 0.5f;
        };
        if (tryScale(1.0f / scaleStep_)) resize(1.0f / scaleStep_);
        if (tryScale(scaleStep_)) resize(scaleStep_);
    }

    // Image pixels per response cell: with cells of 4 and a scale of 2.5 it is 10, so a peak
    // offset of 1.5 cells moves the box by 15 pixels.
    const float cellPixels = static_cast<float>(cellSize_) * extractionScale_;
    box_.x =
        cx - box_.width * 0.5f + best.offset.x * static_cast<float>(cellSize_) * extractionScale_;
    box_.y =
        cy - box_.height * 0.5f + best.offset.y * static_cast<float>(cellSize_) * extractionScale_;
    // The move may push the box off the image; these limits keep its edge at or inside the border
    // for the extraction that follows.
    if (box_.x >= columns - 1.0f) box_.x = columns - 1.0f;
    if (box_.y >= rows - 1.0f) box_.y = rows - 1.0f;
    if (box_.x + box_.width <= 0.0f) box_.x = 2.0f - box_.width;
    if (box_.y + box_.height <= 0.0f) box_.y = 2.0f - box_.height;

    result.box = box_;
    result.cellPixels = cellPixels;
    const float mapWidth = cellPixels * static_cast<float>(response_.cols);
    const float mapHeight = cellPixels * static_cast<float>(response_.rows);
    // A map stretched over this rectangle by a bilinear resize puts cell c's centre at
    // left + (c + 0.5) * cellPixels; zero displacement (cell columns / 2) then falls on cx.
    result.area = cv::Rect_<float>(cx - (mapWidth + cellPixels) * 0.5f,
                                   cy - (mapHeight + cellPixels) * 0.5f, mapWidth, mapHeight);
    result.map = response_;
}

bool KCFTracker::extractFeatures(const cv::Mat& image, bool first, float scaleAdjust) {
    const float cx = box_.x + box_.width * 0.5f;
    const float cy = box_.y + box_.height * 0.5f;
    // Fixes scale and template size for the whole track. A 192 x 96 box is padded to 480 x 240,
    // the scale is 480 / 96 = 5, and the reduced 96 x 48 grows to a template of 104 x 56. With
    // cells of 4 that leaves a grid of 24 x 12 after the outer ring is dropped.
    if (first) {
        const int paddedWidth = static_cast<int>(paddingFactor_ * box_.width);
        const int paddedHeight = static_cast<int>(paddingFactor_ * box_.height);
        if (std::max(paddedWidth, paddedHeight) < 1) return false;
        cv::Size extent(paddedWidth, paddedHeight);
        extractionScale_ = 1.0f;
        if (templateSide_ > 1) {
            extractionScale_ = static_cast<float>(std::max(paddedWidth, paddedHeight)) /
                               static_cast<float>(templateSide_);
            extent.width = static_cast<int>(static_cast<float>(paddedWidth) / extractionScale_);
            extent.height = static_cast<int>(static_cast<float>(paddedHeight) / extractionScale_);
        }
        templateExtent_ = cv::Size(roundTemplateSide(extent.width, cellSize_),
                                   roundTemplateSide(extent.height, cellSize_));
    }
    // A scale test changes the window cut from the image, not the template, so the grid stays the
    // same.
    const float scale = extractionScale_ * scaleAdjust;
    const int windowWidth =
        std::max(1, static_cast<int>(static_cast<float>(templateExtent_.width) * scale));
    const int windowHeight =
        std::max(1, static_cast<int>(static_cast<float>(templateExtent_.height) * scale));
    const cv::Rect window(static_cast<int>(cx) - windowWidth / 2,
                          static_cast<int>(cy) - windowHeight / 2, windowWidth, windowHeight);
    const cv::Mat patch = preparePatch(image, window);

    KcfGrid grid;
    const float* values = nullptr;
    if (hogOn_) {
        computeCellHistograms(patch, cellSize_, hog_);
        normalizeCellBlocks(hog_, kHogClip);
        projectCellFeatures(hog_);
        if (hog_.cellsX <= 0 || hog_.cellsY <= 0 || hog_.featuresPerCell <= 0) return false;
        grid = {hog_.cellsY, hog_.cellsX, kHogChannels + (labOn_ ? kColourNameChannels : 0)};
        values = hog_.values.data();
    } else {
        grid = {patch.rows, patch.cols, 1};
    }
    if (first) {
        grid_ = grid;
        transforms_.plan(cv::Size(grid_.cols, grid_.rows));
        makeCosineWindow();
    }
    // The model and the transforms are sized for the first grid; another size would make the loops
    // below read or write out of range.
    CV_Assert(grid.rows == grid_.rows && grid.cols == grid_.cols &&
              grid.channels == grid_.channels);

    const int cells = grid_.rows * grid_.cols;
    features_.create(grid_.channels, cells, CV_32F);
    const float* window2d = cosineWindow_.ptr<float>();
    if (hogOn_) {
        // The cell features are stored cell by cell, but each channel is transformed on its own,
        // so they are rearranged to one row per channel and weighted by the window.
        for (int f = 0; f < kHogChannels; ++f) {
            float* row = features_.ptr<float>(f);
            for (int c = 0; c < cells; ++c)
                row[c] = window2d[c] * values[c * kHogChannels + f];
        }
        if (labOn_) {
            // preparePatch has already made the patch three-channel when colour names are on. The
            // histograms skip the outer cells, so their columns line up with the cells kept above.
            cv::cvtColor(patch, lab_, cv::COLOR_BGR2Lab);
            computeLabCellHistograms(lab_, cellSize_, labPalette_, labHistograms_);
            for (int f = 0; f < kColourNameChannels; ++f) {
                const float* names = labHistograms_.ptr<float>(f);
                float* row = features_.ptr<float>(kHogChannels + f);
                for (int c = 0; c < cells; ++c)
                    row[c] = window2d[c] * names[c];
            }
        }
    } else {
        // Gray values 0..255 become -0.5..0.5 before the window is applied.
        float* row = features_.ptr<float>(0);
        for (int y = 0; y < patch.rows; ++y) {
            const uchar* pixel = patch.ptr<uchar>(y);
            for (int x = 0; x < patch.cols; ++x, ++row, ++window2d) {
                *row = *window2d * (static_cast<float>(pixel[x]) / 255.0f - 0.5f);
            }
        }
    }
    return true;
}

cv::Mat KCFTracker::preparePatch(const cv::Mat& image, const cv::Rect& window) {
    cv::Mat patch = cropReplicate(image, window, padded_);
    // Every window is brought to the template size here, whatever its scale; a window that already
    // fits is used without resampling.
    if (patch.size() != templateExtent_) {
        cv::resize(patch, resized_, templateExtent_, 0, 0, cv::INTER_LINEAR);
        patch = resized_;
    }
    const int channels = patch.channels();
    int conversion = -1;
    // Raw pixels need one channel. Cell features take one or three, so gray stays gray unless
    // colour names are on, and four channels lose their alpha.
    if (!hogOn_) {
        if (channels == 3) conversion = cv::COLOR_BGR2GRAY;
        if (channels == 4) conversion = cv::COLOR_BGRA2GRAY;
    } else if (channels == 4) {
        conversion = cv::COLOR_BGRA2BGR;
    } else if (channels == 1 && labOn_) {
        conversion = cv::COLOR_GRAY2BGR;
    }
    if (conversion < 0) return patch;
    cv::cvtColor(patch, converted_, conversion);
    return converted_;
}

// Builds the weights that fade a patch to zero at its edges. Correlation by Fourier transform
// treats the patch as repeating, and without the fade the seams would act as strong false edges.
void KCFTracker::makeCosineWindow() {
    const std::vector<float> across = hann(grid_.cols);
    const std::vector<float> down = hann(grid_.rows);
    cosineWindow_.create(1, grid_.rows * grid_.cols, CV_32F);
    float* w = cosineWindow_.ptr<float>();
    for (int r = 0; r < grid_.rows; ++r) {
        for (int c = 0; c < grid_.cols; ++c)
            *w++ = down[r] * across[c];
    }
}

void KCFTracker::makeTargetSpectrum() {
    const int rows = grid_.rows;
    const int cols = grid_.cols;
    // The width of the target peak in cells: a 24 x 24 grid with padding 2.5 and factor 0.1 gives
    // 24 / 2.5 * 0.1 = 0.96.
    const float sigma =
        std::sqrt(static_cast<float>(rows * cols)) / paddingFactor_ * targetSigmaFactor_;
    const float factor = -0.5f / (sigma * sigma);
    cv::Mat target(rows, cols, CV_32F);
    for (int i = 0; i < rows; ++i) {
        // The peak of height 1 lies at cell (rows / 2, cols / 2), which stands for no
        // displacement.
        const int di = i - rows / 2;
        for (int j = 0; j < cols; ++j) {
            const int dj = j - cols / 2;
            const float exponent = factor * static_cast<float>(di * di + dj * dj);
            target.at<float>(i, j) = static_cast<float>(std::exp(static_cast<double>(exponent)));
        }
    }
    transforms_.forward(target, targetSpectrum_);
}

void KCFTracker::allocateModel() {
    const int cells = grid_.rows * grid_.cols;
    templateFeatures_.create(grid_.channels, cells, CV_32F);
    // Learning blends into these matrices, so they need the right size and defined contents before
    // the first call.
    templateFeatures_.setTo(0.0f);
    templateSpectra_.create(grid_.channels, cells, CV_32FC2);
    templateSpectra_.setTo(cv::Scalar::all(0.0));
    alphaSpectrum_.create(grid_.rows, grid_.cols, CV_32FC2);
    alphaSpectrum_.setTo(cv::Scalar::all(0.0));
}

void KCFTracker::computeSpectra(const cv::Mat& features, cv::Mat& spectra) const {
    spectra.create(features.rows, features.cols, CV_32FC2);
    for (int i = 0; i < features.rows; ++i) {
        cv::Mat spectrum = planeOf(spectra, i, grid_);
        transforms_.forward(planeOf(features, i, grid_), spectrum);
    }
}

void KCFTracker::kernelCorrelation(const cv::Mat& x1, const cv::Mat& spectra1, const cv::Mat& x2,
                                   const cv::Mat& spectra2) {
    // The per-channel correlations are summed in the Fourier domain: one inverse transform.
    crossSpectrum_.create(grid_.rows, grid_.cols, CV_32FC2);
    // The loop adds one channel after another to this buffer, which still holds the previous sum.
    crossSpectrum_.setTo(cv::Scalar::all(0.0));
    for (int i = 0; i < grid_.channels; ++i) {
        addConjugateProduct(planeOf(spectra1, i, grid_), planeOf(spectra2, i, grid_),
                            crossSpectrum_);
    }
    transforms_.inverse(crossSpectrum_, correlation_);
    swapQuadrants(correlation_);

    const double energy1 = x1.dot(x1);
    // When a sample is compared with itself, the second energy need not be computed.
    const double energy2 = &x1 == &x2 ? energy1 : x2.dot(x2);
    const double count = static_cast<double>(grid_.rows) * grid_.cols * grid_.channels;
    const float sigmaSquare = kernelSigma_ * kernelSigma_;
    kernel_.create(grid_.rows, grid_.cols, CV_32F);
    const float* c = correlation_.ptr<float>();
    float* k = kernel_.ptr<float>();
    for (size_t i = 0; i < kernel_.total(); ++i) {
        // The squared distance for each shift follows from both energies and the correlation,
        // averaged over all feature values. Rounding can bring it slightly below zero, which would
        // give kernel values above 1, hence the limit.
        const float distance =
            std::max(static_cast<float>((energy1 + energy2 - 2.0 * c[i]) / count), 0.0f);
        // With a kernel width of 0.4, a distance of 0.16 gives exp(-1), about 0.37.
        k[i] = std::exp(-distance / sigmaSquare);
    }
}

// Solves for the filter that maps the current sample to the target peak, then blends it into the
// model. It expects features_ and featureSpectra_ to describe the same patch.
void KCFTracker::learnModel(float rate) {
    kernelCorrelation(features_, featureSpectra_, features_, featureSpectra_);
    transforms_.forward(kernel_, kernelSpectrum_);
    auto* k = kernelSpectrum_.ptr<cv::Vec2f>();
    // Added to the real part of each frequency, this keeps the division below stable where the
    // kernel spectrum is close to zero.
    for (size_t i = 0; i < kernelSpectrum_.total(); ++i)
        k[i][0] += regularizer_;
    divideSpectra(targetSpectrum_, kernelSpectrum_, productSpectrum_);

    // The template's spectra blend like the template itself (the transform is linear).
    cv::addWeighted(templateFeatures_, 1.0 - rate, features_, rate, 0.0, templateFeatures_);
    cv::addWeighted(templateSpectra_, 1.0 - rate, featureSpectra_, rate, 0.0, templateSpectra_);
    cv::addWeighted(alphaSpectrum_, 1.0 - rate, productSpectrum_, rate, 0.0, alphaSpectrum_);
}

// Compares the current features with the learnt template and applies the filter to get a response
// for every shift. The model is left alone, but the kernel and product buffers shared with
// learnModel are overwritten.
ResponsePeak KCFTracker::detect(cv::Mat& response) {
    kernelCorrelation(features_, featureSpectra_, templateFeatures_, templateSpectra_);
    transforms_.forward(kernel_, kernelSpectrum_);
    cv::mulSpectrums(alphaSpectrum_, kernelSpectrum_, productSpectrum_, 0);
    transforms_.inverse(productSpectrum_, response);
    return findResponsePeak(response);
}

}  // namespace velmora
