#include <gtest/gtest.h>

#include <string>

#include "tracking/tracked_box.h"

namespace velmora {
namespace {

struct ShapeCase {
    std::string name;
    cv::Rect2f tracked;
    BoxRect previous;
    TrackedBoxRules rules;
    BoxRect expected;
};

TrackedBoxRules fixed_scale() {
    TrackedBoxRules rules;
    rules.fixed_scale = true;
    return rules;
}

TrackedBoxRules fixed_aspect(double aspect, bool also_fixed_scale = false) {
    TrackedBoxRules rules;
    rules.fixed_aspect_ratio = true;
    rules.fixed_scale = also_fixed_scale;
    rules.aspect = aspect;
    return rules;
}

class TrackedBoxTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TrackedBoxTest, ShapesAndRoundsTheTrackerResult) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(tracked_box(c.tracked, c.previous, c.rules), c.expected);
}

// Expected values worked out by hand from the rules.
INSTANTIATE_TEST_SUITE_P(
    Rules, TrackedBoxTest,
    ::testing::Values(
        // Halves go to the even neighbour.
        ShapeCase{"as_tracked", {10.5f, 11.5f, 20.5f, 30.49f}, {0, 0, 1, 1}, {}, {10, 12, 20, 30}},
        ShapeCase{"collapsed_side", {5.0f, 5.0f, 0.4f, 12.0f}, {5, 5, 10, 12}, {}, {5, 5, 0, 12}},
        // Centre shift (20.3, -14.8) moves by (20, -14): +0.5 then truncation toward zero.
        ShapeCase{"fixed_scale",
                  {110.3f, 40.2f, 60.0f, 10.0f},
                  {100, 50, 40, 20},
                  fixed_scale(),
                  {120, 36, 40, 20}},
        ShapeCase{"fixed_scale_wins_over_aspect",
                  {110.3f, 40.2f, 60.0f, 10.0f},
                  {100, 50, 40, 20},
                  fixed_aspect(0.5, true),
                  {120, 36, 40, 20}},
        // Area 50 at a = 2 gives h' = 5 < 10: h' = 10, w' = 20 around the centre (105, 102.5);
        // the top 97.5 goes to the even 98.
        ShapeCase{"aspect_wide_below_minimum",
                  {100.0f, 100.0f, 10.0f, 5.0f},
                  {90, 90, 20, 10},
                  fixed_aspect(2.0),
                  {95, 98, 20, 10}},
        ShapeCase{"aspect_tall_below_minimum",
                  {50.0f, 50.0f, 5.0f, 10.0f},
                  {40, 40, 10, 20},
                  fixed_aspect(0.5),
                  {48, 45, 10, 20}},
        // Area 900 at a = 2: h' = 21.21, w' = 42.43 around the centre (15, 15), each rounded
        // once.
        ShapeCase{"aspect_same_area",
                  {0.0f, 0.0f, 30.0f, 30.0f},
                  {0, 0, 40, 20},
                  fixed_aspect(2.0),
                  {-6, 4, 42, 21}},
        ShapeCase{"aspect_missing_uses_previous_box",
                  {0.0f, 0.0f, 30.0f, 30.0f},
                  {0, 0, 40, 20},
                  fixed_aspect(0.0),
                  {-6, 4, 42, 21}},
        // A result that already has the ratio stays exactly where the tracker put it.
        ShapeCase{"aspect_already_right",
                  {11.0f, 21.0f, 42.0f, 21.0f},
                  {0, 0, 40, 20},
                  fixed_aspect(2.0),
                  {11, 21, 42, 21}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora
