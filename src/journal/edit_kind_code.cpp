#include "journal/edit_kind_code.h"

namespace velmora {

// No default: a new kind of edit makes the compiler ask for its number here.
std::uint8_t edit_kind_code(EditKind kind) {
    switch (kind) {
        case EditKind::AddBox:
            return 1;
        case EditKind::MoveBox:
            return 2;
        case EditKind::DeleteBoxes:
            return 3;
        case EditKind::DeleteTrajectory:
            return 4;
        case EditKind::Relabel:
            return 5;
        case EditKind::TrackingPass:
            return 6;
        case EditKind::Interpolation:
            return 7;
        case EditKind::ClearRange:
            return 8;
        case EditKind::RenumberIds:
            return 9;
    }
    return 0;
}

std::optional<EditKind> edit_kind_from_code(std::uint8_t code) {
    switch (code) {
        case 1:
            return EditKind::AddBox;
        case 2:
            return EditKind::MoveBox;
        case 3:
            return EditKind::DeleteBoxes;
        case 4:
            return EditKind::DeleteTrajectory;
        case 5:
            return EditKind::Relabel;
        case 6:
            return EditKind::TrackingPass;
        case 7:
            return EditKind::Interpolation;
        case 8:
            return EditKind::ClearRange;
        case 9:
            return EditKind::RenumberIds;
        default:
            return std::nullopt;
    }
}

}  // namespace velmora
