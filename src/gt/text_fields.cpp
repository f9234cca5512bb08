/*
 * Splits text lines into fields and converts numbers to and from text without using the locale.
 * The parsers work on a whole field: they step over white space and sign themselves, and give no
 * value if anything but white space follows the number. Reals are written by a fast path in double
 * precision, and write_real falls back to std::to_chars when that path declines. The write
 * functions add no terminating zero; the returned end is the only mark of the length.
 */
#include "gt/text_fields.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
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
    // The first nonzero digit sets the order, before or after the point. "0.00123e5" finds its 1
    // at the third decimal, giving -3, and the exponent makes it 2.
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
            // The cap keeps a long run of exponent digits from overflowing; a billion is already
            // far outside the range of a double.
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
        }
        order += negative ? -exponent : exponent;
    }
    return order;
}

// Powers of ten up to 1e22 are exact in a double, which is why scaled() rounds only once. A longer
// table would lose that.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// value * 10^power with one rounding, for |power| <= 22.
double scaled(double value, int power) {
    // Negative powers divide by an exact entry, since 1e-3 and the like have no exact double to
    // multiply by.
    return power >= 0 ? value * kPowersOfTen[power] : value / kPowersOfTen[-power];
}

// Whether the positive `s` lies so near a rounding tie that only exact arithmetic can round it.
bool near_tie(double s) {
    // The cast needs a value that fits long long; the caller passes one of about six integer
    // digits.
    const double fraction = s - static_cast<double>(static_cast<long long>(s));
    return std::fabs(fraction - 0.5) < 1e-6;
}

// printf's "%g" for the values ground-truth files hold, without its exact but slow
// arithmetic: the value scaled to six digits in double precision, which rounds right
// unless it lies near a tie. Returns null, writing nothing, for values it leaves to the
// exact path (zero, non-finite, far from 1, near a tie).
char* write_real_quickly(char* at, double value) {
    const double magnitude = std::fabs(value);
    // Written as a negated test so that NaN fails it too. The bounds also keep each index into
    // kPowersOfTen used below inside the table.
    if (!(magnitude >= 1e-15 && magnitude < 1e15)) return nullptr;
    // floor(log2(magnitude)) from the bits of the double, then floor(log10(magnitude)) or one
    // less, corrected by one comparison.
    const int binary_exponent =
        static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff) - 1023;
    // 1233/4096 approximates log10(2), and the shift rounds down for negative exponents too. For
    // 1000 the binary exponent is 9, 9 * 1233 >> 12 gives 2, and the comparison with 1e3 raises it
    // to 3.
    int exponent = (binary_exponent * 1233) >> 12;
    if (exponent >= -1 ? magnitude >= kPowersOfTen[exponent + 1]
                       : magnitude * kPowersOfTen[-exponent - 1] >= 1.0) {
        ++exponent;
    }
    // Moves six significant digits before the point: 0.012345678 has exponent -2, is multiplied by
    // 1e7 to 123456.78 and rounds to 123457, written as "0.0123457".
    const double six_digits = scaled(magnitude, 5 - exponent);
    if (near_tie(six_digits)) return nullptr;
    int mantissa = static_cast<int>(six_digits + 0.5);
    // Rounding can carry into a seventh digit: 999999.7 becomes 1000000, so the mantissa turns
    // into 100000 with exponent 6 and the text is "1e+06".
    if (mantissa == 1000000) {
        mantissa = 100000;
        ++exponent;
    }
    // The digit loop needs exactly six digits; anything else goes to the exact path.
    if (mantissa < 100000 || mantissa > 999999) return nullptr;
    char digits[6];
    for (int i = 5; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + mantissa % 10);
        mantissa /= 10;
    }
    // Trailing zeros are dropped as "%g" does, but one digit always stays.
    int kept = 6;
    while (kept > 1 && digits[kept - 1] == '0')
        --kept;

    // Nothing is written above this line, so after a null result write_real can start again at the
    // same position.
    if (value < 0) *at++ = '-';
    // The limits of "%g" with six digits: plain notation for exponents -4 to 5, scientific
    // notation otherwise.
    if (exponent >= -4 && exponent < 6) {
        if (exponent < 0) {
            *at++ = '0';
            *at++ = '.';
            for (int i = -1; i > exponent; --i)
                *at++ = '0';
            for (int i = 0; i < kept; ++i)
                *at++ = digits[i];
            return at;
        }
        // Runs to the exponent, not to `kept`, because zeros before the point must stay: 1200 has
        // two kept digits but needs all four places.
        for (int i = 0; i <= exponent; ++i)
            *at++ = digits[i];
        if (kept > exponent + 1) {
            *at++ = '.';
            for (int i = exponent + 1; i < kept; ++i)
                *at++ = digits[i];
        }
        return at;
    }
    *at++ = digits[0];
    if (kept > 1) {
        *at++ = '.';
        for (int i = 1; i < kept; ++i)
            *at++ = digits[i];
    }
    *at++ = 'e';
    *at++ = exponent < 0 ? '-' : '+';
    // Two digits are enough, as the range check at the top keeps the exponent well below 100.
    const int power = std::abs(exponent);
    *at++ = static_cast<char>('0' + power / 10);
    *at++ = static_cast<char>('0' + power % 10);
    return at;
}

}  // namespace

// The fields are views, so they are valid only as long as the text behind `line`. "a,,b" split at
// "," gives an empty middle field, while "a, b," gives just "a" and "b".
int split_line(std::string_view line, std::string_view separator,
               std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        // With a single space as separator this also swallows runs of spaces, so "a  b" gives two
        // fields, not three.
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t begin = i;
        const std::size_t found =
            separator.empty() ? std::string_view::npos : line.find(separator, begin);
        i = found == std::string_view::npos ? line.size() : found;
        fields.push_back(line.substr(begin, i - begin));
        if (i >= line.size()) break;
        i += separator.size();
    }
    return static_cast<int>(fields.size());
}

std::optional<int> parse_int_field(std::string_view text) {
    std::size_t i = skip_space(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digits = i;
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        // Stops growing at 2^31 + 1, which is out of range with either sign, so no digit string
        // overflows. 2^31 itself must remain distinct because "-2147483648" is a valid int.
        value = std::min(value * 10 + (text[i] - '0'), kLimit + 1);
    }
    if (i == digits || skip_space(text, i) != text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<double> parse_real_field(std::string_view text) {
    std::size_t i = skip_space(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t end = [&] {
        std::size_t last = text.size();
        while (last > i && is_space(text[last - 1]))
            --last;
        return last;
    }();
    const std::string_view number = text.substr(i, end - i);
    // std::from_chars would also take "inf", "nan" and a minus sign of its own; asking for a digit
    // first refuses these, and a second sign as in "+-5".
    const bool starts_number =
        !number.empty() &&
        (is_digit(number[0]) || (number[0] == '.' && number.size() > 1 && is_digit(number[1])));
    if (!starts_number) return std::nullopt;
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    // A shorter match means other characters follow the number, as in "1.5x".
    if (result.ptr != number.data() + number.size()) return std::nullopt;
    // std::from_chars reports overflow and underflow with the same code and leaves `value` unset,
    // so the order of magnitude decides: "1e400" gives infinity, "1e-400" gives 0.
    if (result.ec == std::errc::result_out_of_range) {
        value = decimal_order(number) > 0 ? HUGE_VAL : 0.0;
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

char* write_int(char* at, long long value) {
    // The result's error code is not looked at: a long long takes at most 20 characters, fewer
    // than kMaxNumberLength.
    return std::to_chars(at, at + kMaxNumberLength, value).ptr;
}

void append_int(std::string& out, long long value) {
    char buffer[kMaxNumberLength];
    out.append(buffer, write_int(buffer, value));
}

// Zero, non-finite values, extreme magnitudes and near ties take the second line; both paths give
// the same notation, so callers cannot tell which one ran.
char* write_real(char* at, double value) {
    if (char* end = write_real_quickly(at, value)) return end;
    return std::to_chars(at, at + kMaxNumberLength, value, std::chars_format::general, 6).ptr;
}

void append_real(std::string& out, double value) {
    char buffer[kMaxNumberLength];
    out.append(buffer, write_real(buffer, value));
}

}  // namespace velmora
