/*
 * Maps each kind of edit to a fixed English text with static lifetime, so callers may keep the
 * pointer.
 */
#include "annotation/edit_kind.h"

namespace velmora {

const char* edit_kind_name(EditKind kind) {
    switch (kind) {
        case EditKind::AddBox:
            return "Add box";
        case EditKind::MoveBox:
            return "Move box";
        case EditKind::DeleteBoxes:
            return "Delete box";
        case EditKind::DeleteTrajectory:
            return "Delete trajectory";
        case EditKind::Relabel:
            return "Change label / ID";
        case EditKind::TrackingPass:
            return "Tracking pass";
        case EditKind::Interpolation:
            return "Interpolation";
        case EditKind::ClearRange:
            return "GT Clear";
        case EditKind::RenumberIds:
            return "Renumber ID";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new kind has no name here.
    return "Edit";
}

}  // namespace velmora
