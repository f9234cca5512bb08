#pragma once

#include <functional>

#include "annotation/annotation_document.h"
#include "annotation/document_listener.h"
#include "view/timeline_change.h"

namespace velmora {

// Follows an annotation document for a timeline: after each edit, undo or redo it hands on the
// new marks of the frames the step touched, and after a new history (media opened, ground
// truth loaded, crop) the marks of all frames. The marks are worked out on the thread that
// changed the document, while it holds the new state; the sink gets them there too and must
// not block.
class TimelineFeed : public DocumentListener {
  public:
    using Sink = std::function<void(TimelineChange)>;

    // Follows `document` until destroyed. Made and destroyed while nothing edits the document
    // (the view worker stopped or paused); the document must outlive the feed.
    TimelineFeed(AnnotationDocument& document, Sink sink);
    ~TimelineFeed() override;
    TimelineFeed(const TimelineFeed&) = delete;
    TimelineFeed& operator=(const TimelineFeed&) = delete;

    // The marks of every frame as the document holds them now.
    static TimelineChange all_marks(const AnnotationDocument& document);

    void edit_recorded(const AnnotationDocument& document, const EditCommand& command) override;
    void history_stepped(const AnnotationDocument& document, const EditCommand& command,
                         HistoryStep step) override;
    void history_started(const AnnotationDocument& document) override;

  private:
    void hand_on_frames_of(const AnnotationDocument& document, const EditCommand& command);

    AnnotationDocument& document_;
    Sink sink_;
};

}  // namespace velmora
