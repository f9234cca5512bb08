#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Longest field of a text line; a longer one ends the split.
constexpr std::size_t kMaxFieldLength = 255;

// Splits one text line at `separator`: leading spaces (not tabs) of a field are skipped,
// trailing ones kept; a separator at the very end adds no field; the line ends at its first
// NUL byte. A field longer than kMaxFieldLength ends the split, dropping it and the rest of the
// line. Fills `fields` with views into `line` and returns their number.
int split_line(std::string_view line, char separator, std::vector<std::string_view>& fields);

// Leading white space, an optional sign and decimal digits; no digits give 0. Values past the
// int range saturate.
int parse_int_value(std::string_view text);

// Leading white space, then a decimal real number with optional exponent; none gives 0 (so
// "nan", "inf" and hexadecimal text read as 0). Too large magnitudes give infinity, too small
// ones 0. Independent of the process locale.
double parse_real_value(std::string_view text);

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
