#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "view/frame_timeline.h"

namespace velmora {

inline void PrintTo(const TimelineSpan& span, std::ostream* os) {
    *os << "[" << span.first << ".." << span.last << "]";
}

namespace {

// A timeline of `frames` frames, marked `mark` where `marks` says so (kNoTick elsewhere),
// over `columns` columns.
FrameTimeline timeline_of(int frames, int columns, const std::vector<int>& marks = {}) {
    TimelineChange change;
    change.restart = true;
    change.marks.assign(frames, kNoTick);
    for (std::size_t i = 0; i < marks.size() && i < change.marks.size(); ++i)
        change.marks[i] = marks[i];
    FrameTimeline timeline;
    timeline.set_columns(columns);
    timeline.apply(change);
    return timeline;
}

struct MappingCase {
    int frames;
    int columns;
    // Exact spans at some places: frame -> its columns, column -> its frames.
    std::vector<std::pair<int, TimelineSpan>> columns_of_frame;
    std::vector<std::pair<int, TimelineSpan>> frames_of_column;
};

class TimelineMappingTest : public ::testing::TestWithParam<MappingCase> {};

// Every frame is shown by a run of columns, every column stands for a run of frames, the two
// agree, and the runs cover the row in order without gaps.
TEST_P(TimelineMappingTest, FramesAndColumnsDivideTheRowBetweenThem) {
    const MappingCase& c = GetParam();
    const FrameTimeline timeline = timeline_of(c.frames, c.columns);
    int next_column = 0;
    for (int frame = 0; frame < c.frames; ++frame) {
        const TimelineSpan columns = timeline.columns_of(frame);
        ASSERT_FALSE(columns.empty()) << "frame " << frame;
        if (c.columns >= c.frames) {
            ASSERT_EQ(columns.first, next_column) << "frame " << frame;
            next_column = columns.last + 1;
        } else {
            ASSERT_EQ(columns.first, columns.last) << "frame " << frame;
        }
        for (int column = columns.first; column <= columns.last; ++column)
            ASSERT_TRUE(timeline.frames_of(column).contains(frame)) << frame << " " << column;
    }
    int next_frame = 0;
    for (int column = 0; column < c.columns; ++column) {
        const TimelineSpan frames = timeline.frames_of(column);
        ASSERT_FALSE(frames.empty()) << "column " << column;
        if (c.columns < c.frames) {
            ASSERT_EQ(frames.first, next_frame) << "column " << column;
            next_frame = frames.last + 1;
        }
        const int clicked = timeline.frame_at(column);
        EXPECT_TRUE(frames.contains(clicked)) << "column " << column << " goes to " << clicked;
        for (int frame = frames.first; frame <= frames.last; ++frame)
            ASSERT_TRUE(timeline.columns_of(frame).contains(column)) << frame << " " << column;
    }
    if (c.columns >= c.frames) {
        EXPECT_EQ(next_column, c.columns);
    } else {
        EXPECT_EQ(next_frame, c.frames);
    }
    EXPECT_EQ(timeline.frame_at(-5), 0);
    EXPECT_EQ(timeline.frame_at(c.columns), c.frames - 1);
    EXPECT_TRUE(timeline.columns_of(-1).empty());
    EXPECT_TRUE(timeline.columns_of(c.frames).empty());
    EXPECT_TRUE(timeline.frames_of(c.columns).empty());

    for (const auto& [frame, expected] : c.columns_of_frame)
        EXPECT_EQ(timeline.columns_of(frame), expected) << "frame " << frame;
    for (const auto& [column, expected] : c.frames_of_column)
        EXPECT_EQ(timeline.frames_of(column), expected) << "column " << column;
}

INSTANTIATE_TEST_SUITE_P(
    FewAndManyFrames, TimelineMappingTest,
    ::testing::Values(MappingCase{1, 50, {{0, {0, 49}}}, {{17, {0, 0}}}},
                      MappingCase{3, 6, {{0, {0, 1}}, {1, {2, 3}}, {2, {4, 5}}}, {{3, {1, 1}}}},
                      MappingCase{12, 310, {{0, {0, 25}}, {7, {181, 206}}, {11, {284, 309}}}, {}},
                      MappingCase{300, 300, {{0, {0, 0}}, {123, {123, 123}}}, {{299, {299, 299}}}},
                      MappingCase{10,
                                  3,
                                  {{2, {0, 0}}, {3, {1, 1}}, {9, {2, 2}}},
                                  {{0, {0, 2}}, {1, {3, 6}}, {2, {7, 9}}}},
                      MappingCase{301, 300, {{0, {0, 0}}, {300, {299, 299}}}, {}},
                      MappingCase{100000,
                                  330,
                                  {{0, {0, 0}}, {302, {0, 0}}, {303, {1, 1}}, {99999, {329, 329}}},
                                  {{0, {0, 302}}, {329, {99697, 99999}}}}));

TEST(FrameTimelineTest, NothingIsShownWithoutFramesOrColumns) {
    for (const FrameTimeline& timeline : {timeline_of(0, 200), timeline_of(40, 0)}) {
        EXPECT_EQ(timeline.frame_at(3), -1);
        EXPECT_TRUE(timeline.columns_of(0).empty());
        EXPECT_TRUE(timeline.frames_of(0).empty());
    }
    FrameTimeline empty = timeline_of(0, 200);
    EXPECT_TRUE(empty.set_current(0).empty());
    EXPECT_TRUE(empty.set_range(0, 10).empty());
    EXPECT_TRUE(empty.set_mark(0, 4).empty());

    // When the frames go, the columns forget their marks.
    FrameTimeline closed = timeline_of(40, 200, {3, 3, 3});
    ASSERT_EQ(closed.column_mark(0), 3);
    TimelineChange no_frames;
    no_frames.restart = true;
    closed.apply(no_frames);
    for (int column = 0; column < closed.column_count(); ++column)
        ASSERT_EQ(closed.column_mark(column), kNoTick) << column;
}

// With more frames than columns, a column shows the mark most of its ticked frames have;
// frames without boxes do not count, and a tie goes to the earlier frame's mark.
TEST(FrameTimelineTest, AColumnOfManyFramesShowsTheirMostFrequentMark) {
    const int n = kNoTick;
    // Ten frames a column.
    const FrameTimeline timeline = timeline_of(40, 4, {n, n, 4, n, 9, 4, n, n, n, n,    // 4 twice
                                                       n, n, n, n, n, n, n, n, n, n,    // none
                                                       n, n, n, n, n, n, n, n, n, 7,    // a lone 7
                                                       2, 5, n, 5, 2, n, n, n, n, n});  // tie
    EXPECT_EQ(timeline.column_mark(0), 4);
    EXPECT_EQ(timeline.column_mark(1), kNoTick);
    EXPECT_EQ(timeline.column_mark(2), 7);
    EXPECT_EQ(timeline.column_mark(3), 2);
}

// An edit on one frame dirties its columns only, and only when what they show changed.
TEST(FrameTimelineTest, AChangedFrameDirtiesOnlyItsColumns) {
    FrameTimeline many = timeline_of(1000, 100);  // ten frames a column: 550..559 in 55
    EXPECT_EQ(many.set_mark(555, 3), DirtyColumns{TimelineSpan(55, 55)});
    EXPECT_EQ(many.column_mark(55), 3);
    EXPECT_EQ(many.column_mark(54), kNoTick);
    EXPECT_EQ(many.column_mark(56), kNoTick);
    EXPECT_TRUE(many.set_mark(555, 3).empty());        // the same mark again
    EXPECT_TRUE(many.set_mark(556, 3).empty());        // the column's look stays
    EXPECT_TRUE(many.set_mark(557, 8).empty());        // 3 still prevails
    EXPECT_TRUE(many.set_mark(555, kNoTick).empty());  // 556's 3 ties with 8 and comes first
    EXPECT_EQ(many.column_mark(55), 3);
    EXPECT_EQ(many.set_mark(556, kNoTick), DirtyColumns{TimelineSpan(55, 55)});
    EXPECT_EQ(many.column_mark(55), 8);
    EXPECT_TRUE(many.set_mark(1000, 1).empty());  // beyond the media

    FrameTimeline few = timeline_of(4, 40);
    EXPECT_EQ(few.set_mark(2, 1), DirtyColumns{TimelineSpan(20, 29)});
    for (int column = 0; column < 40; ++column)
        EXPECT_EQ(few.column_mark(column), column / 10 == 2 ? 1 : kNoTick) << column;

    // A step over several frames joins the columns of neighbouring frames.
    TimelineChange change;
    change.frames = {0, 1, 3};
    change.marks = {6, 6, 6};
    EXPECT_EQ(few.apply(change), (DirtyColumns{{0, 19}, {30, 39}}));
    change.restart = true;
    change.frames.clear();
    change.marks = {kNoTick, kNoTick};
    EXPECT_EQ(few.apply(change), DirtyColumns{TimelineSpan(0, 39)});
    EXPECT_EQ(few.frame_count(), 2);
    EXPECT_EQ(few.column_mark(25), kNoTick);
}

struct RangeCase {
    int begin;
    int end;
    TimelineSpan columns;
};

// Ten frames over a hundred columns: frame f shows in columns 10f..10f+9.
TEST(FrameTimelineTest, TheMarkedRangeShadesTheColumnsOfItsFrames) {
    const std::vector<RangeCase> cases = {
        {-1, -1, {}}, {2, 5, {20, 59}},  {3, -1, {30, 39}}, {-1, 4, {40, 49}},
        {6, 2, {}},   {8, 50, {80, 99}}, {0, 9, {0, 99}},   {12, 20, {}},
    };
    for (const RangeCase& c : cases) {
        FrameTimeline timeline = timeline_of(10, 100);
        timeline.set_range(c.begin, c.end);
        EXPECT_EQ(timeline.range_columns(), c.columns) << c.begin << " ~ " << c.end;
    }
    // Many frames a column: a column partly in the range is shaded.
    FrameTimeline many = timeline_of(1000, 100);
    many.set_range(5, 14);
    EXPECT_EQ(many.range_columns(), TimelineSpan(0, 1));
}

TEST(FrameTimelineTest, ARangeChangeDirtiesTheColumnsThatChangedShade) {
    FrameTimeline timeline = timeline_of(10, 100);
    EXPECT_EQ(timeline.set_range(2, -1), DirtyColumns{TimelineSpan(20, 29)});
    EXPECT_EQ(timeline.set_range(2, 5), DirtyColumns{TimelineSpan(30, 59)});
    EXPECT_EQ(timeline.set_range(3, 7), (DirtyColumns{{20, 29}, {60, 79}}));
    EXPECT_TRUE(timeline.set_range(3, 7).empty());
    EXPECT_EQ(timeline.set_range(8, 9), (DirtyColumns{{30, 79}, {80, 99}}));
    EXPECT_EQ(timeline.set_range(-1, -1), DirtyColumns{TimelineSpan(80, 99)});
}

TEST(FrameTimelineTest, TheCurrentFrameMovesBetweenItsColumns) {
    FrameTimeline few = timeline_of(10, 100);
    EXPECT_EQ(few.set_current(3), DirtyColumns{TimelineSpan(30, 39)});
    EXPECT_EQ(few.current_columns(), TimelineSpan(30, 39));
    EXPECT_EQ(few.set_current(7), (DirtyColumns{{30, 39}, {70, 79}}));
    EXPECT_TRUE(few.set_current(7).empty());
    EXPECT_EQ(few.set_current(10), DirtyColumns{TimelineSpan(70, 79)});  // beyond the media
    EXPECT_TRUE(few.current_columns().empty());

    FrameTimeline many = timeline_of(1000, 100);
    EXPECT_EQ(many.set_current(550), DirtyColumns{TimelineSpan(55, 55)});
    EXPECT_TRUE(many.set_current(559).empty());  // the same column
    EXPECT_EQ(many.set_current(560), (DirtyColumns{{55, 55}, {56, 56}}));
    // New media keeps the frame number, which now falls elsewhere.
    TimelineChange fewer;
    fewer.restart = true;
    fewer.marks.assign(100, kNoTick);
    many.apply(fewer);
    EXPECT_TRUE(many.current_columns().empty());
    EXPECT_EQ(many.set_current(56), DirtyColumns{TimelineSpan(56, 56)});
}

TEST(FrameTimelineTest, NewColumnsKeepTheMarks) {
    FrameTimeline timeline = timeline_of(1000, 100);
    timeline.set_mark(555, 3);
    timeline.set_columns(1000);
    for (int column = 0; column < 1000; ++column)
        ASSERT_EQ(timeline.column_mark(column), column == 555 ? 3 : kNoTick) << column;
    timeline.set_columns(10);
    EXPECT_EQ(timeline.column_mark(5), 3);
    EXPECT_EQ(timeline.column_mark(4), kNoTick);
}

}  // namespace
}  // namespace velmora
