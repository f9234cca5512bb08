#include <gtest/gtest.h>

#include "annotation/auto_id_table.h"

namespace velmora {
namespace {

// The outer list is indexed by frame, and an empty inner list makes a frame without boxes.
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

// With no boxes to collide with, the results depend on the table's counters alone.
const GtSequence none;

TEST(AutoIdTableTest, EachLabelCountsFromZero) {
    AutoIdTable table;
    EXPECT_EQ(table.next_id("car", none), 0);
    EXPECT_EQ(table.next_id("car", none), 1);
    EXPECT_EQ(table.next_id("person", none), 0);
    EXPECT_EQ(table.next_id("car", none), 2);
    EXPECT_EQ(table.next_id("Car", none), 0);
}

TEST(AutoIdTableTest, RebuildContinuesAfterTheLargestId) {
    AutoIdTable table;
    table.next_id("car", none);
    table.next_id("bus", none);
    // The largest car ID is 7, so 8 follows. An ID of -1 lists person but leaves its count at 0,
    // and bus, absent from the sequence, loses its earlier counter.
    table.rebuild(sequence_with({{{"car", 3}}, {}, {{"person", -1}, {"car", 7}}, {{"car", 5}}}));
    EXPECT_EQ(table.labels(), (std::vector<std::string>{"car", "person"}));
    EXPECT_EQ(table.next_id("car", none), 8);
    EXPECT_EQ(table.next_id("person", none), 0);
    EXPECT_EQ(table.next_id("bus", none), 0);
}

TEST(AutoIdTableTest, RebuildStartsFromTheFirstIdOfALabel) {
    AutoIdTable table;
    // The largest ID comes first here, so the smaller ones after it must not lower the counter.
    table.rebuild(sequence_with({{{"car", 9}, {"car", -1}, {"car", 4}}}));
    EXPECT_EQ(table.next_id("car", none), 10);
}

TEST(AutoIdTableTest, TheLargestIdDoesNotOverflow) {
    AutoIdTable table;
    table.rebuild(sequence_with({{{"car", std::numeric_limits<int>::max()}}}));
    // The counter stays at the largest int instead of wrapping, so repeated calls return the same
    // ID.
    EXPECT_EQ(table.next_id("car", none), std::numeric_limits<int>::max());
    EXPECT_EQ(table.next_id("car", none), std::numeric_limits<int>::max());
}

// A box whose ID was set by hand must not share it with the next box of its label.
TEST(AutoIdTableTest, SkipsIdsTheLabelAlreadyCarries) {
    AutoIdTable table;
    const GtSequence edited = sequence_with({{{"person", 0}, {"car", 1}}, {{"person", 2}}});
    // Person already holds 0 and 2, on different frames, so the calls give 1, then 3, then 4.
    EXPECT_EQ(table.next_id("person", edited), 1);
    EXPECT_EQ(table.next_id("person", edited), 3);
    EXPECT_EQ(table.next_id("person", edited), 4);
    EXPECT_EQ(table.next_id("car", edited), 0);  // another label's IDs do not count
    EXPECT_EQ(table.next_id("car", edited), 2);
}

TEST(AutoIdTableTest, AnAssignedTableHandsOutFromItsCounters) {
    AutoIdTable handed_out;
    handed_out.next_id("person", none);
    handed_out.next_id("car", none);
    handed_out.next_id("car", none);

    AutoIdTable restored;
    restored.next_id("bus", none);  // replaced, not kept
    restored.assign({"person", "car"}, {1, 2});
    EXPECT_EQ(restored, handed_out);
    EXPECT_EQ(restored.next_id("car", none), 2);
    EXPECT_EQ(restored.next_id("bus", none), 0);
}

}  // namespace
}  // namespace velmora
