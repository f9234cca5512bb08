#pragma once

#include <optional>
#include <string>

namespace velmora {

// How the label / ID editor treats its fields.

enum class EditorField { Label, Id };

// Shown when the ID field holds no integer; the editor then stays open.
inline constexpr const char* kIdNotANumberMessage = "Please enter an integer.";

// The field that has the focus when the editor opens: the ID (with its text selected) for a
// box that has one, the label otherwise.
EditorField initial_field(int id);
// Letter keys A..Z are discarded while the ID field has the focus.
bool id_field_discards_key(int key_code);
// The ID written in the field: an optional sign and decimal digits, blanks around them
// allowed. Nothing for any other text or a number outside the int range.
std::optional<int> parse_id(const std::string& text);

}  // namespace velmora
