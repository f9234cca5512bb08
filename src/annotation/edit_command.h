#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "annotation/auto_id_table.h"
#include "annotation/edit_kind.h"
#include "annotation/gt_sequence.h"

namespace velmora {

// One frame as it was on one side of an edit.
struct FrameVersion {
    int frame = -1;
    FrameGt gt;
};

// One edit of the annotation, kept for undo and redo. It holds only what the edit changed:
// the frames it touched and, when it handed out or reset object IDs, the AutoID counters, each
// as it is on the other side of the edit. Reverting puts them back and keeps the edited
// versions in their place, so applying again restores the edit exactly.
class EditCommand {
  public:
    EditCommand(EditKind kind, int frame, std::vector<FrameVersion> before,
                std::optional<AutoIdTable> auto_ids_before);

    EditKind kind() const { return kind_; }
    // The frame the user made the edit on; undo and redo show it.
    int frame() const { return frame_; }
    bool applied() const { return applied_; }
    // Frame numbers the edit changed, ascending.
    std::vector<int> frames() const;
    // Whether the edit handed out or reset object IDs, so that its steps change the AutoID
    // counters.
    bool changes_auto_ids() const { return other_auto_ids_.has_value(); }

    // Put the document in the state after (apply) or before (revert) the edit. Each call is
    // valid only in the other state: apply after revert, revert after apply.
    void apply(GtSequence& sequence, AutoIdTable& auto_ids);
    void revert(GtSequence& sequence, AutoIdTable& auto_ids);

    // Memory the command holds, approximately.
    std::size_t bytes() const { return bytes_; }

  private:
    void exchange(GtSequence& sequence, AutoIdTable& auto_ids);
    std::size_t count_bytes() const;

    EditKind kind_;
    int frame_;
    std::vector<FrameVersion> other_;
    std::optional<AutoIdTable> other_auto_ids_;
    bool applied_ = true;
    std::size_t bytes_ = 0;
};

}  // namespace velmora
