#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace velmora {

// The shape of the undo history a journal builds when it is replayed: the edits it holds, how
// many of them are in effect, and for each whether replaying it made a step of the document's
// own history (an edit can change nothing once tracker slots and modified marks are dropped).
// Writer, reader and replay keep one each, so an undo record is only ever written, accepted
// and replayed where there is an edit to take back.
class JournalHistory {
  public:
    // A new edit: the undone ones are dropped.
    void edit(bool made_a_step) {
        steps_.resize(position_);
        steps_.push_back(made_a_step);
        ++position_;
    }
    bool can_undo() const { return position_ > 0; }
    bool can_redo() const { return position_ < steps_.size(); }
    // Takes back the latest edit in effect; says whether it made a step. None when there is
    // nothing to undo.
    std::optional<bool> undo() {
        if (!can_undo()) return std::nullopt;
        return steps_[--position_];
    }
    std::optional<bool> redo() {
        if (!can_redo()) return std::nullopt;
        return steps_[position_++];
    }
    std::size_t edits_in_effect() const { return position_; }

  private:
    std::vector<bool> steps_;
    std::size_t position_ = 0;
};

}  // namespace velmora
