#include <gtest/gtest.h>

#include "annotation/auto_id_table.h"

namespace velmora {
namespace {

GtSequence sequence_with(const std::vector<std::vector<LabelId>>& frames) {
    GtSequence sequence;
    sequence.resize(static_cast<int>(frames.size()));
    for (int f = 0; f < sequence.size(); ++f) {
        for (const LabelId& box : frames[f]) {
            sequence[f].append_box(box.id, 0, -1, {0, 0, 10, 10}, box.label);
        }
    }
    return sequence;
}

TEST(AutoIdTableTest, EachLabelCountsFromZero) {
    AutoIdTable table;
    EXPECT_EQ(table.next_id("car"), 0);
    EXPECT_EQ(table.next_id("car"), 1);
    EXPECT_EQ(table.next_id("person"), 0);
    EXPECT_EQ(table.next_id("car"), 2);
    EXPECT_EQ(table.next_id("Car"), 0);
}

TEST(AutoIdTableTest, RebuildContinuesAfterTheLargestId) {
    AutoIdTable table;
    table.next_id("car");
    table.next_id("bus");
    table.rebuild(sequence_with({{{"car", 3}}, {}, {{"person", -1}, {"car", 7}}, {{"car", 5}}}));
    EXPECT_EQ(table.labels(), (std::vector<std::string>{"car", "person"}));
    EXPECT_EQ(table.next_id("car"), 8);
    EXPECT_EQ(table.next_id("person"), 0);
    EXPECT_EQ(table.next_id("bus"), 0);
}

TEST(AutoIdTableTest, RebuildStartsFromTheFirstIdOfALabel) {
    AutoIdTable table;
    table.rebuild(sequence_with({{{"car", 9}, {"car", -1}, {"car", 4}}}));
    EXPECT_EQ(table.next_id("car"), 10);
}

TEST(AutoIdTableTest, TheLargestIdDoesNotOverflow) {
    AutoIdTable table;
    table.rebuild(sequence_with({{{"car", std::numeric_limits<int>::max()}}}));
    EXPECT_EQ(table.next_id("car"), std::numeric_limits<int>::max());
    EXPECT_EQ(table.next_id("car"), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace velmora
