#include "gt/text_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace velmora {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skip_space(std::string_view text, std::size_t i) {
    while (i < text.size() && is_space(text[i]))
        ++i;
    return i;
}

// The decimal order of magnitude of the number spelled by `text` (digits, an optional fraction,
// an optional exponent), used only to tell an overflow from an underflow.
long long decimal_order(std::string_view text) {
    std::size_t integer_digits = 0;
    while (integer_digits < text.size() && is_digit(text[integer_digits]))
        ++integer_digits;
    std::size_t i = integer_digits;
    long long order = 0;
    bool found = false;
    for (std::size_t k = 0; k < integer_digits && !found; ++k) {
        if (text[k] != '0') {
            order = static_cast<long long>(integer_digits - 1 - k);
            found = true;
        }
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (long long k = 1; i < text.size() && is_digit(text[i]); ++i, ++k) {
            if (!found && text[i] != '0') {
                order = -k;
                found = true;
            }
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        long long exponent = 0;
        for (; i < text.size() && is_digit(text[i]); ++i) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
        }
        order += negative ? -exponent : exponent;
    }
    return order;
}

}  // namespace

int split_line(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    fields.clear();
    if (const void* nul = std::memchr(line.data(), '\0', line.size())) {
        line = line.substr(0, static_cast<const char*>(nul) - line.data());
    }
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t begin = i;
        while (i < line.size() && line[i] != separator)
            ++i;
        if (i - begin > kMaxFieldLength) break;
        fields.push_back(line.substr(begin, i - begin));
        if (i >= line.size()) break;
        ++i;
    }
    return static_cast<int>(fields.size());
}

int parse_int_value(std::string_view text) {
    std::size_t i = skip_space(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    }
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min(value, kLimit - 1));
}

double parse_real_value(std::string_view text) {
    std::size_t i = skip_space(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::string_view number = text.substr(i);
    const bool starts_number =
        !number.empty() &&
        (is_digit(number[0]) || (number[0] == '.' && number.size() > 1 && is_digit(number[1])));
    if (!starts_number) return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = decimal_order(number) > 0 ? HUGE_VAL : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

void append_int(std::string& out, long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void append_real(std::string& out, double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    out.append(buffer, result.ptr);
}

}  // namespace velmora
