/*
 * Decides which field of an editor gets the focus, which keys its ID field drops and what number
 * its text stands for. The functions keep no state, so their order of calls does not matter.
 */
#include "dialogs/label_id_editor_rules.h"

#include <cctype>
#include <charconv>

namespace velmora {

namespace {

bool is_blank(char c) {
    // The cast matters: isspace is undefined for a negative char, which a non-ASCII byte can be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

EditorField initial_field(int id) {
    return id >= 0 ? EditorField::Id : EditorField::Label;
}

bool id_field_discards_key(int key_code) {
    return key_code >= 'A' && key_code <= 'Z';
}

std::optional<int> parse_id(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_blank(text[begin]))
        ++begin;
    while (end > begin && is_blank(text[end - 1]))
        --end;
    // from_chars takes a minus sign but not a plus sign.
    if (begin < end && text[begin] == '+' && begin + 1 < end && text[begin + 1] != '-') ++begin;
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    const auto [stop, error] = std::from_chars(first, last, value);
    // A parse that stops early is rejected: "12a" yields 12 but stops at 'a'.
    if (first == last || error != std::errc() || stop != last) return std::nullopt;
    return value;
}

}  // namespace velmora
