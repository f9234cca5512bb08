/*
 * Collects the state from before an edit and turns it into one history command. The first request
 * for a frame or for the counters takes a copy, and finish(), also run by the destructor, compares
 * the copies with the document and records those that differ.
 */
#include "annotation/document_edit.h"

#include <algorithm>
#include <utility>

namespace velmora {

DocumentEdit::DocumentEdit(AnnotationDocument& document, EditKind kind, int frame)
    : document_(document), kind_(kind), frame_(frame) {}

FrameGt& DocumentEdit::frame(int frame) {
    FrameGt& gt = document_.sequence_[frame];
    // emplace succeeds only on the first request, so later requests can't overwrite the original
    // copy with a half-edited frame.
    if (!finished_ && touched_.emplace(frame, before_.size()).second) {
        before_.push_back({frame, gt});
    }
    return gt;
}

AutoIdTable& DocumentEdit::auto_ids() {
    if (!finished_ && !auto_ids_before_) auto_ids_before_ = document_.auto_ids_;
    return document_.auto_ids_;
}

void DocumentEdit::finish() {
    if (finished_) return;
    finished_ = true;
    const GtSequence& sequence = document_.sequence_;
    std::vector<FrameVersion> changed;
    for (FrameVersion& version : before_) {
        if (sequence.contains(version.frame) && !(sequence[version.frame] == version.gt)) {
            changed.push_back(std::move(version));
        }
    }
    // Frames were copied in the order they were asked for; EditCommand::frames() promises
    // ascending numbers.
    std::sort(changed.begin(), changed.end(),
              [](const FrameVersion& a, const FrameVersion& b) { return a.frame < b.frame; });
    if (auto_ids_before_ && *auto_ids_before_ == document_.auto_ids_) auto_ids_before_.reset();
    if (changed.empty() && !auto_ids_before_) return;
    document_.record(EditCommand(kind_, frame_, std::move(changed), std::move(auto_ids_before_)));
}

}  // namespace velmora
