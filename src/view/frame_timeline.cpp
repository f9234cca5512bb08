#include "view/frame_timeline.h"

#include <algorithm>
#include <cstddef>

namespace velmora {

namespace {

using Wide = long long;

// Frames and columns are two divisions of the same row into cells. The cell, of `to` cells,
// that the middle of cell `i` of `from` cells falls into.
int centre_cell(Wide i, Wide from, Wide to) {
    return static_cast<int>((2 * i + 1) * to / (2 * from));
}

// The first cell of `from` cells whose middle falls into cell `target` of `to` cells or
// further right.
int first_reaching(Wide target, Wide from, Wide to) {
    const Wide numerator = 2 * target * from - to;
    if (numerator <= 0) return 0;
    return static_cast<int>((numerator + 2 * to - 1) / (2 * to));
}

// Adds `span` to `dirty`, joining it with the last span when they touch (changes arrive in
// frame order, so their columns do too).
void add_dirty(DirtyColumns& dirty, TimelineSpan span) {
    if (span.empty()) return;
    if (!dirty.empty() && span.first <= dirty.back().last + 1 &&
        span.last >= dirty.back().first - 1) {
        dirty.back().first = std::min(dirty.back().first, span.first);
        dirty.back().last = std::max(dirty.back().last, span.last);
        return;
    }
    dirty.push_back(span);
}

// The columns that show differently when `before` is replaced by `after`.
DirtyColumns difference(TimelineSpan before, TimelineSpan after) {
    if (before == after) return {};
    if (before.empty() || after.empty() || before.last < after.first || after.last < before.first) {
        DirtyColumns dirty;
        if (!before.empty()) dirty.push_back(before);
        if (!after.empty()) dirty.push_back(after);
        return dirty;
    }
    DirtyColumns dirty;
    if (before.first != after.first) {
        dirty.push_back(
            {std::min(before.first, after.first), std::max(before.first, after.first) - 1});
    }
    if (before.last != after.last) {
        dirty.push_back({std::min(before.last, after.last) + 1, std::max(before.last, after.last)});
    }
    return dirty;
}

}  // namespace

void FrameTimeline::set_columns(int columns) {
    column_marks_.assign(static_cast<std::size_t>(std::max(columns, 0)), kNoTick);
    compute_all_columns();
}

DirtyColumns FrameTimeline::apply(const TimelineChange& change) {
    if (change.restart) {
        marks_ = change.marks;
        compute_all_columns();
        return shown() ? DirtyColumns{all_columns()} : DirtyColumns{};
    }
    DirtyColumns dirty;
    const std::size_t count = std::min(change.frames.size(), change.marks.size());
    for (std::size_t k = 0; k < count; ++k) {
        for (const TimelineSpan& span : set_mark(change.frames[k], change.marks[k]))
            add_dirty(dirty, span);
    }
    return dirty;
}

DirtyColumns FrameTimeline::set_mark(int frame, int mark) {
    if (frame < 0 || frame >= frame_count() || marks_[frame] == mark) return {};
    marks_[frame] = mark;
    if (!shown()) return {};
    const TimelineSpan columns = columns_of(frame);
    if (column_count() >= frame_count()) {
        for (int column = columns.first; column <= columns.last; ++column)
            column_marks_[column] = mark;
        return {columns};
    }
    const int column_mark = compute_column_mark(columns.first);
    if (column_mark == column_marks_[columns.first]) return {};
    column_marks_[columns.first] = column_mark;
    return {columns};
}

DirtyColumns FrameTimeline::set_range(int begin, int end) {
    const TimelineSpan before = range_columns();
    range_begin_ = begin;
    range_end_ = end;
    return difference(before, range_columns());
}

DirtyColumns FrameTimeline::set_current(int frame) {
    const TimelineSpan before = current_columns();
    current_ = frame;
    const TimelineSpan after = current_columns();
    if (before == after) return {};
    DirtyColumns dirty;
    if (!before.empty()) dirty.push_back(before);
    if (!after.empty()) dirty.push_back(after);
    return dirty;
}

TimelineSpan FrameTimeline::columns_of(int frame) const {
    if (!shown() || frame < 0 || frame >= frame_count()) return {};
    const int frames = frame_count();
    const int columns = column_count();
    if (columns < frames) {
        const int column = centre_cell(frame, frames, columns);
        return {column, column};
    }
    return {first_reaching(frame, columns, frames),
            std::min(first_reaching(frame + 1, columns, frames) - 1, columns - 1)};
}

TimelineSpan FrameTimeline::frames_of(int column) const {
    if (!shown() || column < 0 || column >= column_count()) return {};
    const int frames = frame_count();
    const int columns = column_count();
    if (columns >= frames) {
        const int frame = centre_cell(column, columns, frames);
        return {frame, frame};
    }
    return {first_reaching(column, frames, columns),
            std::min(first_reaching(column + 1, frames, columns) - 1, frames - 1)};
}

int FrameTimeline::frame_at(int column) const {
    if (!shown()) return -1;
    if (column < 0) return 0;
    if (column >= column_count()) return frame_count() - 1;
    return centre_cell(column, column_count(), frame_count());
}

TimelineSpan FrameTimeline::range_frames() const {
    if (range_begin_ < 0 && range_end_ < 0) return {};
    const int begin = std::max(range_begin_ < 0 ? range_end_ : range_begin_, 0);
    const int end = std::min(range_end_ < 0 ? range_begin_ : range_end_, frame_count() - 1);
    return {begin, end};
}

TimelineSpan FrameTimeline::range_columns() const {
    const TimelineSpan frames = range_frames();
    if (frames.empty() || !shown()) return {};
    return {columns_of(frames.first).first, columns_of(frames.last).last};
}

int FrameTimeline::compute_column_mark(int column) {
    const TimelineSpan frames = frames_of(column);
    tally_.clear();
    for (int frame = frames.first; frame <= frames.last; ++frame) {
        if (marks_[frame] != kNoTick) tally_.add(marks_[frame]);
    }
    return tally_.prevailing(kNoTick);
}

void FrameTimeline::compute_all_columns() {
    for (int column = 0; column < column_count(); ++column)
        column_marks_[column] = compute_column_mark(column);
}

}  // namespace velmora
