#pragma once

#include <vector>

#include "view/mark_tally.h"
#include "view/timeline_change.h"
#include "view/timeline_mark.h"

namespace velmora {

// Columns or frames first..last, both included; empty when last < first.
struct TimelineSpan {
    int first = 0;
    int last = -1;
    bool empty() const { return last < first; }
    bool contains(int i) const { return i >= first && i <= last; }
    friend bool operator==(const TimelineSpan&, const TimelineSpan&) = default;
};

// Spans of columns whose look changed and must be painted again.
using DirtyColumns = std::vector<TimelineSpan>;

// The timeline of the media's frames over a row of pixel columns: which column shows which
// frames, each column's mark, the marked frame range and the current frame. With fewer frames
// than columns a frame covers several columns; with more, a column stands for several frames
// and shows the mark most of its ticked frames have (a column with no ticked frame shows
// none). Every change says which columns it dirtied, so that only they are painted again.
class FrameTimeline {
  public:
    // The pixel columns; below 1 none, and nothing is shown.
    void set_columns(int columns);
    // Puts in place the marks of `change`: all frames anew, or the frames it names (frames
    // beyond the media are left out).
    DirtyColumns apply(const TimelineChange& change);
    // Frame `frame` (of the media) now shows `mark`.
    DirtyColumns set_mark(int frame, int mark);
    // Frames begin..end are the marked range; -1 is an end not set. An end not set takes the
    // other's place, so that a Set Begin alone marks its frame; a reversed range marks none.
    DirtyColumns set_range(int begin, int end);
    // The frame shown; one outside the media shows none.
    DirtyColumns set_current(int frame);

    int frame_count() const { return static_cast<int>(marks_.size()); }
    int column_count() const { return static_cast<int>(column_marks_.size()); }
    int mark(int frame) const { return marks_.at(frame); }
    int column_mark(int column) const { return column_marks_.at(column); }

    // The columns that show frame `frame`; empty for a frame outside the media.
    TimelineSpan columns_of(int frame) const;
    // The frames that column `column` stands for; empty for a column outside the row.
    TimelineSpan frames_of(int column) const;
    // The frame a click on column `column` goes to: the middle one of the column's frames, the
    // first frame left of the row and the last right of it; -1 when nothing is shown.
    int frame_at(int column) const;

    // The columns of the marked range and of the current frame; empty when none.
    TimelineSpan range_columns() const;
    TimelineSpan current_columns() const { return columns_of(current_); }
    TimelineSpan range_frames() const;
    int current_frame() const { return current_; }

  private:
    bool shown() const { return !marks_.empty() && !column_marks_.empty(); }
    TimelineSpan all_columns() const { return {0, column_count() - 1}; }
    int compute_column_mark(int column);
    void compute_all_columns();

    std::vector<int> marks_;         // per frame
    std::vector<int> column_marks_;  // per column
    int range_begin_ = -1;
    int range_end_ = -1;
    int current_ = -1;
    MarkTally tally_;
};

}  // namespace velmora
