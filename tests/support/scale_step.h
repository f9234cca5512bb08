#pragma once

#include <gtest/gtest.h>

#include <opencv2/core/types.hpp>

namespace velmora::testing {

// Success when `box` has the size of `previous`, or that size multiplied or divided by `step`
// on both sides alike (one scale step of a correlation tracker at most).
::testing::AssertionResult oneScaleStepAtMost(const cv::Rect2f& previous, const cv::Rect2f& box,
                                              float step = 1.05f);

}  // namespace velmora::testing
