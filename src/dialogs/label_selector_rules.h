#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// How the label selector answers keys: a digit 1..9 (main row or keypad) pressed while the
// label text is empty picks that entry of the offered labels at once.

// The numbers shown beside the first labels: "1" .. "k" with k = min(label count, 9).
std::vector<std::string> label_numbers(std::size_t label_count);
// 1..9 for the digit keys 1..9 of the main row and of the keypad; 0 for every other key.
int digit_of_key(int key_code);
// The label a key-down picks, or nothing when the key is handled as usual (typed into a
// non-empty text, a digit past the labels, any other key).
std::optional<std::string> label_picked_by_key(const std::vector<std::string>& labels,
                                               const std::string& text, int key_code);

}  // namespace velmora
