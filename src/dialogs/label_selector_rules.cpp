/*
 * Turns a key code into a choice from a list of labels. The key first becomes a digit, with 0
 * meaning no digit, and the digit then counts into the list from 1.
 */
#include "dialogs/label_selector_rules.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace velmora {

namespace {

constexpr std::size_t kNumberedLabels = 9;

}  // namespace

std::vector<std::string> label_numbers(std::size_t label_count) {
    std::vector<std::string> numbers;
    for (std::size_t n = 1; n <= std::min(label_count, kNumberedLabels); ++n) {
        numbers.push_back(std::to_string(n));
    }
    return numbers;
}

int digit_of_key(int key_code) {
    if (key_code >= '1' && key_code <= '9') return key_code - '0';
    if (key_code >= keys::kNumpad0 + 1 && key_code <= keys::kNumpad0 + 9) {
        return key_code - keys::kNumpad0;
    }
    return 0;
}

std::optional<std::string> label_picked_by_key(const std::vector<std::string>& labels,
                                               const std::string& text, int key_code) {
    const int digit = digit_of_key(key_code);
    // These tests keep the index below in range: with three labels, '3' picks labels[2] and '4'
    // picks nothing.
    if (digit == 0 || !text.empty() || static_cast<std::size_t>(digit) > labels.size()) {
        return std::nullopt;
    }
    return labels[digit - 1];
}

}  // namespace velmora
