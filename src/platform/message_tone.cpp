#include "platform/message_tone.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

namespace velmora {

namespace {

// In lower case: the words of failed and refused commands and of warnings.
constexpr std::string_view kFailureWords[] = {
    "fail",    "cannot",      "can't",    "could not",  "invalid",      "error",
    "warning", "not applied", "exceeds",  "mismatch",   "out of range", "longer than",
    "missing", "empty",       "not kept", "kept aside",
};

// In lower case: the words of the configuration file's problems, in part OpenCV's YAML parser's.
constexpr std::string_view kConfigurationWords[] = {
    "ignored",  "not found", "unsupported",    "unsuported",  "must be",  "not specified",
    "not both", "not a ",    "no class names", "deeper than", "bad ",     "incorrect",
    "expected", "should",    "may not",        "not allowed", "too long",
};

std::string lower_case(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

template <std::size_t N>
bool holds_any(const std::string& text, const std::string_view (&words)[N]) {
    return std::any_of(std::begin(words), std::end(words),
                       [&](std::string_view word) { return text.find(word) != std::string::npos; });
}

}  // namespace

bool message_reports_problem(std::string_view text) {
    const std::string lower = lower_case(text);
    return holds_any(lower, kFailureWords) || holds_any(lower, kConfigurationWords);
}

}  // namespace velmora
