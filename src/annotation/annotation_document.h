#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "annotation/auto_id_table.h"
#include "annotation/document_listener.h"
#include "annotation/edit_command.h"
#include "annotation/gt_sequence.h"
#include "annotation/selected_trajectories.h"

namespace velmora {

class DocumentEdit;
class DocumentReload;

// The annotation of the opened media: its ground truth, the AutoID counters and the selected
// trajectories, with the history of the user's edits. Edits go through a `DocumentEdit`, which
// records them for undo and redo; loading ground truth, opening media and cropping replace the
// content through a `DocumentReload` and start a new history. Everyone else reads.
//
// The document does no locking: it is changed on the view worker under the view lock, or on
// the UI thread while the worker is paused. `unsaved()` alone may be read from any thread.
class AnnotationDocument {
  public:
    // The history keeps the newest edits up to both limits; the newest edit is always kept.
    static constexpr std::size_t kMaxEdits = 1000;
    static constexpr std::size_t kMaxHistoryBytes = std::size_t{512} << 20;

    const GtSequence& sequence() const { return sequence_; }
    const AutoIdTable& auto_ids() const { return auto_ids_; }
    const SelectedTrajectories& selection() const { return selection_; }
    // Selecting trajectories marks boxes for the next edit; it is not itself an edit.
    SelectedTrajectories& selection() { return selection_; }

    // Whether the annotation differs from what was last saved or loaded.
    bool unsaved() const { return unsaved_.load(); }

    bool can_undo() const { return position_ > 0; }
    bool can_redo() const { return position_ < commands_.size(); }
    // The edit the next undo / redo takes back / makes again; null when there is none.
    const EditCommand* next_undo() const;
    const EditCommand* next_redo() const;
    // Takes back the latest edit, or makes the latest undone edit again. Returns the frame the
    // edit was made on, or nothing when there is nothing to undo / redo. Both drop the
    // trajectory selection, which may name boxes the step changed.
    std::optional<int> undo();
    std::optional<int> redo();

    // The next AutoID of `label` for something that is not yet in the annotation (a track being
    // interpolated); the counter's step is not part of an edit.
    int next_auto_id(const std::string& label) { return auto_ids_.next_id(label, sequence_); }

    // Every frame is clean and the current state is the saved one.
    void mark_saved();
    // The image facts, class ids, file marks and tracker bookkeeping of the frames: written
    // by frame loading, saving and the tracking driver, and never part of an edit.
    GtSequence& bookkeeping() { return sequence_; }

    std::size_t history_edits() const { return commands_.size(); }
    std::size_t history_bytes() const { return history_bytes_; }

    // `listener` is told about every change of the history until it is removed; it must be
    // removed before it goes away. Adding one twice has no effect.
    void add_listener(DocumentListener& listener);
    void remove_listener(DocumentListener& listener);

  private:
    friend class DocumentEdit;
    friend class DocumentReload;

    void record(EditCommand command);
    // Applies or reverts `command`, whose position is already counted; returns its frame.
    int step(EditCommand& command, bool forward);
    void start_new_history(bool unsaved);
    void mark_stepped_frames(const EditCommand& command);
    void update_unsaved();
    template <typename Call>
    void tell_listeners(Call call) const;

    GtSequence sequence_;
    AutoIdTable auto_ids_;
    SelectedTrajectories selection_;

    std::deque<EditCommand> commands_;
    std::size_t history_bytes_ = 0;
    // Edits of `commands_` in effect; the ones after it were undone.
    std::size_t position_ = 0;
    // The position whose state was last saved or loaded; none when no position has it.
    std::optional<std::size_t> saved_position_ = 0;
    std::atomic<bool> unsaved_{false};
    std::vector<DocumentListener*> listeners_;
};

}  // namespace velmora
