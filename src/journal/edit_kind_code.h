#pragma once

#include <cstdint>
#include <optional>

#include "annotation/edit_kind.h"

namespace velmora {

// The number a journal stores for each kind of edit; fixed for good, whatever order the enum
// comes to have.
std::uint8_t edit_kind_code(EditKind kind);
// The kind a stored number stands for; none for a number no kind has.
std::optional<EditKind> edit_kind_from_code(std::uint8_t code);

}  // namespace velmora
