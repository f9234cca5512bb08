#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annotation/gt_sequence.h"

namespace velmora {
namespace {

// Frame i holds one box with id i and is dirty when i is odd, so a test can tell which
// frames survived and whether their flags came along.
GtSequence numbered_frames(int count) {
    GtSequence sequence;
    sequence.resize(count);
    for (int i = 0; i < count; ++i) {
        sequence[i].append_box(i, 0, -1, {i, i, 10, 10}, "car");
        sequence[i].width = 100 + i;
        if (i % 2 == 0) sequence[i].mark_clean();
    }
    return sequence;
}

struct KeepRangeCase {
    const char* name;
    int first;
    int last;
    bool kept;
    std::vector<int> remaining;  // ids of the remaining frames' boxes, in order
};

class KeepRangeTest : public ::testing::TestWithParam<KeepRangeCase> {};

TEST_P(KeepRangeTest, KeepsTheRangeInOrderWithItsFlags) {
    const KeepRangeCase& c = GetParam();
    GtSequence sequence = numbered_frames(6);
    EXPECT_EQ(sequence.keep_range(c.first, c.last), c.kept);
    ASSERT_EQ(sequence.size(), static_cast<int>(c.remaining.size()));
    for (int i = 0; i < sequence.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const int source = c.remaining[i];
        ASSERT_EQ(sequence[i].count(), 1);
        EXPECT_EQ(sequence[i].box(0).id, source);
        EXPECT_EQ(sequence[i].width, 100 + source);
        EXPECT_EQ(sequence[i].dirty(), source % 2 == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeepRangeTest,
    ::testing::Values(KeepRangeCase{"Middle", 2, 4, true, {2, 3, 4}},
                      KeepRangeCase{"Head", 0, 1, true, {0, 1}},
                      KeepRangeCase{"Tail", 3, 5, true, {3, 4, 5}},
                      KeepRangeCase{"OneFrame", 4, 4, true, {4}},
                      KeepRangeCase{"Everything", 0, 5, true, {0, 1, 2, 3, 4, 5}},
                      KeepRangeCase{"EndBeforeBegin", 4, 2, false, {0, 1, 2, 3, 4, 5}},
                      KeepRangeCase{"NegativeBegin", -1, 2, false, {0, 1, 2, 3, 4, 5}},
                      KeepRangeCase{"EndPastTheLastFrame", 2, 6, false, {0, 1, 2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
