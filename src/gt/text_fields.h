#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Splits one text line at each occurrence of the whole `separator` text: leading spaces (not
// tabs) of a field are skipped, trailing ones kept; a separator at the very end adds no field;
// an empty separator gives the whole line as one field. Fields may be as long as the line. Fills
// `fields` with views into `line` and returns their number.
int split_line(std::string_view line, std::string_view separator,
               std::vector<std::string_view>& fields);

// A whole field as an integer: white space, an optional sign, decimal digits, white space.
// Empty for anything else (no digits, other characters, "1e3", "0x10") or a value outside the
// int range.
std::optional<int> parse_int_field(std::string_view text);

// A whole field as a real: white space, a decimal real number with optional exponent, white
// space. Empty for anything else ("nan", "inf", hexadecimal, trailing characters). Too large
// magnitudes give infinity, too small ones 0. Independent of the process locale.
std::optional<double> parse_real_field(std::string_view text);

// Longest text write_int and write_real produce.
constexpr std::size_t kMaxNumberLength = 32;

// Plain decimal with a minus sign when negative. write_int writes at `at` (room for
// kMaxNumberLength characters) and returns the end.
char* write_int(char* at, long long value);
void append_int(std::string& out, long long value);

// General notation with six significant digits, as printf's "%g" in the C locale.
char* write_real(char* at, double value);
void append_real(std::string& out, double value);

}  // namespace velmora
