#include <gtest/gtest.h>

#include <vector>

#include "annotation/document_edit.h"
#include "view/frame_timeline.h"
#include "view/timeline_feed.h"
#include "view/timeline_mark.h"

namespace velmora {
namespace {

FrameGt frame_with_ids(const std::vector<int>& ids) {
    FrameGt frame;
    int x = 0;
    for (const int id : ids) {
        frame.append_box(id, 0, -1, {x, 0, 10, 10}, "car");
        x += 12;
    }
    return frame;
}

struct MarkCase {
    std::vector<int> ids;  // the frame's boxes in drawing order
    int mark;
};

TEST(TimelineMarkTest, AFrameIsMarkedWithItsMostFrequentId) {
    const std::vector<MarkCase> cases = {
        {{}, kNoTick},
        {{5}, 5},
        {{3, 7, 7}, 7},
        {{7, 3, 3, 7}, 7},         // a tie: the ID drawn first
        {{-1}, kNoIdMark},         // no ID: the default colour
        {{-1, -5, 2}, kNoIdMark},  // every negative ID counts as "no ID"
        {{-3, 4}, kNoIdMark},
        {{2, -1}, 2},
        {{0, 28, 28}, 28},  // the same palette colour, yet different IDs
    };
    for (const MarkCase& c : cases) {
        EXPECT_EQ(timeline_mark(frame_with_ids(c.ids)), c.mark) << ::testing::PrintToString(c.ids);
    }
}

// Records what the feed hands on.
class TimelineFeedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            DocumentReload reload(document);
            reload.sequence().resize(10);
            reload.sequence()[2] = frame_with_ids({4});
            reload.sequence()[5] = frame_with_ids({-1, -1, 6});
        }
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].marks, TimelineFeed::all_marks(document).marks);
        changes.clear();
    }

    void add_box(int frame, int id) {
        DocumentEdit edit(document, EditKind::AddBox, frame);
        edit.frame(frame).append_new(id, 0, -1, {50, 50, 20, 20}, "bus");
    }

    AnnotationDocument document;
    std::vector<TimelineChange> changes;
    TimelineFeed feed{document, [this](TimelineChange change) { changes.push_back(change); }};
};

TEST_F(TimelineFeedTest, HandsOnTheMarksOfTheFramesEachStepTouched) {
    const TimelineChange start = TimelineFeed::all_marks(document);
    EXPECT_TRUE(start.restart);
    EXPECT_EQ(start.marks, (std::vector<int>{kNoTick, kNoTick, 4, kNoTick, kNoTick, kNoIdMark,
                                             kNoTick, kNoTick, kNoTick, kNoTick}));

    add_box(7, 3);
    add_box(2, 9);
    {
        DocumentEdit clear(document, EditKind::ClearRange, 4);
        for (const int frame : {7, 4, 5})  // touched out of order; frame 4 had nothing
            clear.frame(frame).clear_boxes();
    }
    document.undo();
    document.undo();
    document.redo();
    ASSERT_EQ(changes.size(), 6u);
    const auto frames_and_marks = [&](std::size_t k) {
        return std::make_pair(changes[k].frames, changes[k].marks);
    };
    using Pair = std::pair<std::vector<int>, std::vector<int>>;
    for (const TimelineChange& change : changes)
        EXPECT_FALSE(change.restart);
    EXPECT_EQ(frames_and_marks(0), Pair({7}, {3}));
    EXPECT_EQ(frames_and_marks(1), Pair({2}, {4}));  // 4 drawn before 9
    EXPECT_EQ(frames_and_marks(2), Pair({5, 7}, {kNoTick, kNoTick}));
    EXPECT_EQ(frames_and_marks(3), Pair({5, 7}, {kNoIdMark, 3}));  // undo the clear
    EXPECT_EQ(frames_and_marks(4), Pair({2}, {4}));
    EXPECT_EQ(frames_and_marks(5), Pair({2}, {4}));
}

TEST_F(TimelineFeedTest, ANewHistoryHandsOnEveryFrame) {
    {
        DocumentReload reload(document);
        reload.sequence().resize(4);
        reload.sequence()[3] = frame_with_ids({8, 8, 1});
    }
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].restart);
    EXPECT_EQ(changes[0].marks, (std::vector<int>{kNoTick, kNoTick, 4, 8}));
    document.mark_saved();  // saving changes nothing shown
    EXPECT_EQ(changes.size(), 1u);
}

// The feed and the timeline together, as the strip runs them: after each edit the timeline
// shows what the document holds, and an edit on one frame dirties one column.
TEST_F(TimelineFeedTest, KeepsATimelineInStepWithTheDocument) {
    FrameTimeline timeline;
    timeline.set_columns(5);  // two frames a column
    timeline.apply(TimelineFeed::all_marks(document));
    EXPECT_EQ(timeline.column_mark(1), 4);
    EXPECT_EQ(timeline.column_mark(2), kNoIdMark);

    const auto apply_changes = [&] {
        DirtyColumns dirty;
        for (const TimelineChange& change : changes) {
            for (const TimelineSpan& span : timeline.apply(change))
                dirty.push_back(span);
        }
        changes.clear();
        return dirty;
    };
    add_box(8, 11);
    EXPECT_EQ(apply_changes(), DirtyColumns{TimelineSpan(4, 4)});
    EXPECT_EQ(timeline.column_mark(4), 11);
    add_box(9, 12);  // 11 and 12 tie in column 4: frame 8's comes first
    EXPECT_TRUE(apply_changes().empty());
    document.undo();
    document.undo();
    EXPECT_EQ(apply_changes(), DirtyColumns{TimelineSpan(4, 4)});
    EXPECT_EQ(timeline.column_mark(4), kNoTick);
    for (int column = 0; column < 5; ++column) {
        const TimelineSpan frames = timeline.frames_of(column);
        const bool any_box =
            !document.sequence()[frames.first].empty() || !document.sequence()[frames.last].empty();
        EXPECT_EQ(timeline.column_mark(column) != kNoTick, any_box) << column;
    }
}

}  // namespace
}  // namespace velmora
