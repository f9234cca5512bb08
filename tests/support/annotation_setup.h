#pragma once

#include "annotation/document_edit.h"

namespace velmora::testing {

// Setups of a workspace's annotation for tests.

// The user edits frame `frame`: `change` gets the frame; the edit can be undone and leaves the
// ground truth unsaved when it changed something.
template <typename Change>
void edit_frame(AnnotationDocument& document, int frame, Change change) {
    DocumentEdit edit(document, EditKind::AddBox, frame);
    change(edit.frame(frame));
}

// Ground truth put in place as a load does: `change` gets the sequence and the AutoID table;
// the history starts anew, unsaved when a frame is left dirty.
template <typename Change>
void load_annotation(AnnotationDocument& document, Change change) {
    DocumentReload reload(document);
    change(reload.sequence(), reload.auto_ids());
}

// Frame `frame` to arrange before the test acts, outside the history as loaded ground truth
// is; the caller sets its marks and the unsaved state as the test needs.
inline FrameGt& setup_frame(AnnotationDocument& document, int frame) {
    return DocumentReload(document).sequence()[frame];
}

// Unsaved work without a box changed, or everything saved.
inline void set_unsaved(AnnotationDocument& document, bool unsaved) {
    if (unsaved) {
        DocumentReload(document).mark_unsaved();
    } else {
        document.mark_saved();
    }
}

}  // namespace velmora::testing
