#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "annotation/annotation_document.h"
#include "annotation/edit_kind.h"

namespace velmora {

// One edit of the annotation in progress. Code that edits asks it for the frames and the
// AutoID counters it changes; it keeps each as it was when first asked for, and when it ends
// records one undoable step holding the versions of what really changed. An edit that changed
// nothing leaves the history as it was.
class DocumentEdit {
  public:
    // `frame` is the frame the user makes the edit on.
    DocumentEdit(AnnotationDocument& document, EditKind kind, int frame);
    ~DocumentEdit() { finish(); }
    DocumentEdit(const DocumentEdit&) = delete;
    DocumentEdit& operator=(const DocumentEdit&) = delete;

    // An edit that turns out to be of another kind than it started as (a deletion that took a
    // whole trajectory) says so before it finishes.
    void set_kind(EditKind kind) { kind_ = kind; }

    const GtSequence& sequence() const { return document_.sequence_; }
    // Frame `frame` to change; it must exist.
    FrameGt& frame(int frame);
    AutoIdTable& auto_ids();
    // The selection changes with the edit but is not recorded: undo drops it.
    SelectedTrajectories& selection() { return document_.selection_; }

    // Records the step now; the edit takes no further changes.
    void finish();

  private:
    AnnotationDocument& document_;
    EditKind kind_;
    int frame_;
    bool finished_ = false;
    std::vector<FrameVersion> before_;
    std::unordered_map<int, std::size_t> touched_;
    std::optional<AutoIdTable> auto_ids_before_;
};

// Content put in place outside the history: ground truth loaded, media opened or cropped.
// While it lives the caller changes the document freely; at its end the history starts anew,
// unsaved when a frame is marked dirty or the caller says so.
class DocumentReload {
  public:
    explicit DocumentReload(AnnotationDocument& document) : document_(document) {}
    ~DocumentReload() { document_.start_new_history(unsaved_ || document_.sequence_.any_dirty()); }
    DocumentReload(const DocumentReload&) = delete;
    DocumentReload& operator=(const DocumentReload&) = delete;

    GtSequence& sequence() { return document_.sequence_; }
    AutoIdTable& auto_ids() { return document_.auto_ids_; }
    SelectedTrajectories& selection() { return document_.selection_; }
    // The new content matches no saved file, whatever its frames' marks say.
    void mark_unsaved() { unsaved_ = true; }

  private:
    AnnotationDocument& document_;
    bool unsaved_ = false;
};

}  // namespace velmora
