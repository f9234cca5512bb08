/*
 * Checks three groups of text helpers: cutting a line into fields, reading a field as a number,
 * and appending numbers to a string. Splitting is driven by a table of lines, separators and
 * expected fields. The readers return an optional, so a refused field is told apart from a real 0.
 * For reals, the output of printf's %g serves as the reference, first on hand-picked values and
 * then on a large generated set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "gt/text_fields.h"

namespace velmora {
namespace {

struct SplitCase {
    std::string line;
    std::string separator;
    std::vector<std::string> fields;
};

class SplitLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLineTest, GivesTheFieldsOfTheLine) {
    const SplitCase& c = GetParam();
    // The vector starts with an old entry to show that split_line replaces the contents instead of
    // adding to them. The empty line, which gives no fields, would otherwise end with "stale".
    std::vector<std::string_view> fields{"stale"};
    const int count = split_line(c.line, c.separator, fields);
    ASSERT_EQ(count, static_cast<int>(fields.size()));
    // The fields are views without storage of their own, so they are copied into strings for the
    // comparison with the expected ones.
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.fields);
}

// A split that capped fields at 255 characters would still pass with k255 and fail with k256.
const std::string k255(255, 'a');
const std::string k256(256, 'b');

// Separators are not treated alike at both ends: ",a" starts with an empty field, but "a,b," has
// no empty field after its last comma. A line of spaces gives one empty field, an empty line none.
// Because leading spaces are skipped before each field, a run of spaces counts as one separator
// when the separator is a space.
INSTANTIATE_TEST_SUITE_P(
    TextFields, SplitLineTest,
    ::testing::Values(SplitCase{"person,10,20", ",", {"person", "10", "20"}},
                      // Leading spaces go, trailing ones stay; tabs are not skipped.
                      SplitCase{"person , 10,\t20", ",", {"person ", "10", "\t20"}},
                      SplitCase{"a,,b", ",", {"a", "", "b"}}, SplitCase{"a,b,", ",", {"a", "b"}},
                      SplitCase{",a", ",", {"", "a"}},
                      SplitCase{"0  0.5   0.25", " ", {"0", "0.5", "0.25"}},
                      SplitCase{"   ", ",", {""}}, SplitCase{"", ",", {}},
                      // An empty delimiter gives the whole line as one field.
                      SplitCase{"a,b c", "", {"a,b c"}},
                      // A delimiter of several characters separates only where it stands whole.
                      SplitCase{"a, b,c, d", ", ", {"a", "b,c", "d"}},
                      SplitCase{"car||1|2||3||", "||", {"car", "1|2", "3"}},
                      SplitCase{"traffic light;1", ";", {"traffic light", "1"}},
                      // Fields are as long as the line allows.
                      SplitCase{k255 + ",x", ",", {k255, "x"}},
                      SplitCase{"x," + k256 + ",y", ",", {"x", k256, "y"}}));

TEST(TextFieldsTest, IntegerFieldsMustBeWholeNumbersInTheIntRange) {
    // White space around the number is accepted, tabs and newlines included. The smallest int is
    // written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"42", 42},
        {"  -7", -7},
        {"+3", 3},
        {"\t\n12 \t", 12},
        {"-2147483648", -2147483647 - 1},
        {"2147483647", 2147483647},
        // Anything else is no integer: it used to read as its leading digits or as 0.
        {"12abc", std::nullopt},
        {"abc", std::nullopt},
        {"car", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"- 5", std::nullopt},
        {"3.9", std::nullopt},
        {"1e308", std::nullopt},
        {"0x10", std::nullopt},
        {"4 0", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-2147483649", std::nullopt},
        {"-99999999999", std::nullopt}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parse_int_field(text), value) << text;
}

TEST(TextFieldsTest, RealFieldsMustBeWholeDecimalNumbers) {
    // A value too small for a double reads as 0, and a zero mantissa stays 0 whatever its
    // exponent. The words nan and inf and hexadecimal forms, which strtod would take, are refused.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"0.3125", 0.3125},
        {" -1.5e2", -150.0},
        {"+.5", 0.5},
        {"2.", 2.0},
        {"0.5 \t", 0.5},
        {"1e-400", 0.0},
        {"0.0000e999", 0.0},
        {"1e-3x", std::nullopt},
        {"abc", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"0x1p3", std::nullopt},
        {"0x10", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"0.5 0.5", std::nullopt}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parse_real_field(text), value) << text;
    // Overflow is not a refusal: it gives an infinity with the sign of the text. Digits and
    // exponent count together, so 0.001e312 is 1e309 and lies past the largest double, about
    // 1.8e308.
    EXPECT_EQ(parse_real_field("1e400"), HUGE_VAL);
    EXPECT_EQ(parse_real_field("-123456e400"), -HUGE_VAL);
    EXPECT_EQ(parse_real_field("0.001e312"), HUGE_VAL);
}

TEST(TextFieldsTest, RealsAreWrittenAsPrintfGeneralNotationWithSixDigits) {
    // %g turns to exponent form below 1e-4 and from 1e6 on, judged after rounding to six digits:
    // 100000 stays plain, while 999999.5 becomes 1e+06.
    const double values[] = {0.5,    0.123456789, 1e-05,   0.208333333, 0.3125,  1.0,
                             100000, 123456.7,    1234567, -0.0001234,  0.0,     -0.0,
                             1e-300, 3.4e38,      2.5e-5,  999999.5,    0.00001, 1e100};
    for (const double value : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", value);
        std::string written;
        append_real(written, value);
        EXPECT_EQ(written, expected) << value;
    }
    std::string written;
    append_real(written, static_cast<float>(100.0f / 480.0f));
    EXPECT_EQ(written, "0.208333");
}

TEST(TextFieldsTest, RealsMatchPrintfAcrossMagnitudesAndRoundingTies) {
    // A fixed seed makes the engine give the same numbers on each run, so a mismatch can be
    // reproduced.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-20, 20);
    std::vector<double> values;
    for (int i = 0; i < 100000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        values.push_back(i % 2 ? value : -value);
        values.push_back(static_cast<float>(value));
        // Six digits and a 5: decimal ties, each just off or exactly on its binary value.
        const double tie =
            (std::floor(mantissa(random) * 1e5) + 0.5) * std::pow(10.0, exponent(random));
        values.push_back(tie);
        values.push_back(static_cast<float>(tie));
    }
    // These sit at the limits: both zeros, the smallest and largest finite doubles, and values
    // where rounding to six digits can carry into another digit or change the notation.
    for (const double edge :
         {0.0, -0.0, 1e-4, 9.999995e-5, 0.0001, 999999.5, 999999.49999999, 99999.95, 123456.5,
          5e-324, 1.7976931348623157e308, 0.1, 1e15, 1e-15, 999999999999999.0, 1e21}) {
        values.push_back(edge);
    }
    int mismatches = 0;
    for (const double value : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", value);
        std::string written;
        append_real(written, value);
        // The counter goes up for each difference, but only the first ten are printed, so a broken
        // append_real does not flood the log.
        if (written != expected && ++mismatches <= 10) {
            ADD_FAILURE() << std::setprecision(17) << value << ": " << written << " instead of "
                          << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(TextFieldsTest, IntegersAreWrittenInPlainDecimal) {
    std::string written;
    // 4294967296 is 2 to the power 32 and would come out as 0 if cut to 32 bits. One shared string
    // shows that append_int keeps what is already there.
    for (const long long value : {0LL, -1LL, 42LL, 4294967296LL}) {
        append_int(written, value);
        written += ' ';
    }
    EXPECT_EQ(written, "0 -1 42 4294967296 ");
}

}  // namespace
}  // namespace velmora
