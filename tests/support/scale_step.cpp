/*
 * Judges a box against its predecessor: the width ratio must be 1, `step` or 1 / `step`, and the
 * aspect ratio must hold, which ties the height to the same factor. Positions are not compared.
 */
#include "support/scale_step.h"

#include <cmath>

namespace velmora::testing {

::testing::AssertionResult oneScaleStepAtMost(const cv::Rect2f& previous, const cv::Rect2f& box,
                                              float step) {
    constexpr float kTolerance = 1e-5f;
    // With a step of 1.05, a width going from 40 to 42 passes, while 40 to 44 gives 1.1 and fails.
    const float ratio = box.width / previous.width;
    if (std::abs(ratio - 1.0f) >= kTolerance && std::abs(ratio - step) >= kTolerance &&
        std::abs(ratio - 1.0f / step) >= kTolerance)
        return ::testing::AssertionFailure() << "width changed by a factor of " << ratio;
    const float aspect = box.width / box.height;
    const float previousAspect = previous.width / previous.height;
    if (std::abs(aspect - previousAspect) > 1e-4f)
        return ::testing::AssertionFailure()
               << "aspect ratio changed from " << previousAspect << " to " << aspect;
    return ::testing::AssertionSuccess();
}

}  // namespace velmora::testing
