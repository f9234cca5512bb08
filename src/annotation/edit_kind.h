#pragma once

namespace velmora {

// The kinds of edit the user makes to the annotation; each is undone and redone as one step.
enum class EditKind {
    AddBox,
    MoveBox,
    DeleteBoxes,
    DeleteTrajectory,
    Relabel,
    TrackingPass,
    Interpolation,
    ClearRange,
    RenumberIds,
};

// What the edit is called in the Undo / Redo tool tips: "Move box", "Tracking pass" ...
const char* edit_kind_name(EditKind kind);

}  // namespace velmora
