#include "view/timeline_feed.h"

#include <utility>

#include "view/timeline_mark.h"

namespace velmora {

TimelineFeed::TimelineFeed(AnnotationDocument& document, Sink sink)
    : document_(document), sink_(std::move(sink)) {
    document_.add_listener(*this);
}

TimelineFeed::~TimelineFeed() {
    document_.remove_listener(*this);
}

TimelineChange TimelineFeed::all_marks(const AnnotationDocument& document) {
    TimelineChange change;
    change.restart = true;
    const GtSequence& sequence = document.sequence();
    change.marks.reserve(sequence.frames.size());
    MarkTally tally;
    for (const FrameGt& frame : sequence.frames)
        change.marks.push_back(timeline_mark(frame, tally));
    return change;
}

void TimelineFeed::edit_recorded(const AnnotationDocument& document, const EditCommand& command) {
    hand_on_frames_of(document, command);
}

void TimelineFeed::history_stepped(const AnnotationDocument& document, const EditCommand& command,
                                   HistoryStep) {
    hand_on_frames_of(document, command);
}

void TimelineFeed::history_started(const AnnotationDocument& document) {
    sink_(all_marks(document));
}

void TimelineFeed::hand_on_frames_of(const AnnotationDocument& document,
                                     const EditCommand& command) {
    TimelineChange change;
    const GtSequence& sequence = document.sequence();
    MarkTally tally;
    for (const int frame : command.frames()) {
        if (!sequence.contains(frame)) continue;
        change.frames.push_back(frame);
        change.marks.push_back(timeline_mark(sequence[frame], tally));
    }
    if (!change.frames.empty()) sink_(std::move(change));
}

}  // namespace velmora
