#include "annotation/annotation_document.h"

#include <algorithm>
#include <utility>

namespace velmora {

template <typename Call>
void AnnotationDocument::tell_listeners(Call call) const {
    for (DocumentListener* listener : listeners_)
        call(*listener);
}

const EditCommand* AnnotationDocument::next_undo() const {
    return can_undo() ? &commands_[position_ - 1] : nullptr;
}

const EditCommand* AnnotationDocument::next_redo() const {
    return can_redo() ? &commands_[position_] : nullptr;
}

std::optional<int> AnnotationDocument::undo() {
    if (!can_undo()) return std::nullopt;
    EditCommand& command = commands_[--position_];
    const int frame = step(command, false);
    tell_listeners([&](DocumentListener& listener) {
        listener.history_stepped(*this, command, HistoryStep::Undo);
    });
    return frame;
}

std::optional<int> AnnotationDocument::redo() {
    if (!can_redo()) return std::nullopt;
    EditCommand& command = commands_[position_++];
    const int frame = step(command, true);
    tell_listeners([&](DocumentListener& listener) {
        listener.history_stepped(*this, command, HistoryStep::Redo);
    });
    return frame;
}

void AnnotationDocument::add_listener(DocumentListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void AnnotationDocument::remove_listener(DocumentListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener),
                     listeners_.end());
}

int AnnotationDocument::step(EditCommand& command, bool forward) {
    // Swapping versions changes the command's size, so its old size leaves the total before the
    // step and its new size joins after.
    history_bytes_ -= command.bytes();
    if (forward) {
        command.apply(sequence_, auto_ids_);
    } else {
        command.revert(sequence_, auto_ids_);
    }
    history_bytes_ += command.bytes();
    // Must follow the swap, which brings each frame's old dirty flag back with its contents.
    mark_stepped_frames(command);
    selection_.clear();
    update_unsaved();
    return command.frame();
}

// A frame restored by a step matches its file only when the step lands on the saved state;
// otherwise a save must write it again, whatever its mark was when the edit was recorded.
void AnnotationDocument::mark_stepped_frames(const EditCommand& command) {
    const bool at_saved = saved_position_ == position_;
    for (const int frame : command.frames()) {
        if (!sequence_.contains(frame)) continue;
        if (at_saved) {
            sequence_[frame].mark_clean();
        } else {
            sequence_[frame].mark_dirty();
        }
    }
}

void AnnotationDocument::mark_saved() {
    for (FrameGt& frame : sequence_.frames)
        frame.mark_clean();
    saved_position_ = position_;
    update_unsaved();
    tell_listeners([&](DocumentListener& listener) { listener.saved(*this); });
}

void AnnotationDocument::record(EditCommand command) {
    // A new edit after undo drops the undone ones.
    while (commands_.size() > position_) {
        history_bytes_ -= commands_.back().bytes();
        commands_.pop_back();
    }
    if (saved_position_ && *saved_position_ > position_) saved_position_.reset();
    history_bytes_ += command.bytes();
    commands_.push_back(std::move(command));
    ++position_;
    while (commands_.size() > 1 &&
           (commands_.size() > kMaxEdits || history_bytes_ > kMaxHistoryBytes)) {
        history_bytes_ -= commands_.front().bytes();
        commands_.pop_front();
        --position_;
        if (saved_position_) {
            if (*saved_position_ == 0) {
                saved_position_.reset();
            } else {
                --*saved_position_;
            }
        }
    }
    update_unsaved();
    tell_listeners(
        [&](DocumentListener& listener) { listener.edit_recorded(*this, commands_.back()); });
}

void AnnotationDocument::start_new_history(bool unsaved) {
    commands_.clear();
    history_bytes_ = 0;
    position_ = 0;
    saved_position_ = unsaved ? std::nullopt : std::optional<std::size_t>(0);
    update_unsaved();
    tell_listeners([&](DocumentListener& listener) { listener.history_started(*this); });
}

void AnnotationDocument::update_unsaved() {
    // An empty saved position compares unequal to every position, so the document then stays
    // unsaved.
    unsaved_ = saved_position_ != position_;
}

}  // namespace velmora
