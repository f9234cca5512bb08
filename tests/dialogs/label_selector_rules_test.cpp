/*
 * Tests how digit keys choose labels: which numbers are shown, which digit a key stands for, and
 * when that digit picks a label. A digit is a one-based position in the label list and picks only
 * while the text is empty.
 */
#include <gtest/gtest.h>

#include "dialogs/label_selector_rules.h"
#include "platform/key_codes.h"

namespace velmora {
namespace {

const std::vector<std::string> kFive = {"car", "bus", "truck", "person", "bike"};

TEST(LabelSelectorRulesTest, NumbersStandBesideTheFirstNineLabels) {
    EXPECT_EQ(label_numbers(5), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(label_numbers(9).back(), "9");
    EXPECT_EQ(label_numbers(12).size(), 9u);
    EXPECT_TRUE(label_numbers(0).empty());
}

TEST(LabelSelectorRulesTest, DigitKeysOfTheMainRowAndTheKeypad) {
    for (int d = 1; d <= 9; ++d) {
        EXPECT_EQ(digit_of_key('0' + d), d);
        EXPECT_EQ(digit_of_key(keys::kNumpad0 + d), d);
    }
    // Zero means no digit, so both 0 keys give the same answer as a letter or Return.
    for (int key : {int{'0'}, keys::kNumpad0, int{'A'}, keys::kReturn, keys::kNumpadAdd, 0}) {
        EXPECT_EQ(digit_of_key(key), 0) << key;
    }
}

TEST(LabelSelectorRulesTest, ADigitOnAnEmptyTextPicksThatLabel) {
    struct Case {
        std::string text;
        int key;
        std::optional<std::string> picked;
    };
    // With kFive, '5' picks index 4, which is bike. A single space already counts as text, so the
    // last key picks nothing.
    const Case cases[] = {
        {"", '1', "car"},
        {"", '5', "bike"},
        {"", keys::kNumpad0 + 3, "truck"},
        {"", '7', std::nullopt},  // past the five labels: nothing
        {"", '0', std::nullopt},
        {"", keys::kNumpad0, std::nullopt},
        {"", 'C', std::nullopt},
        {"car", '2', std::nullopt},  // typed into the text
        {" ", keys::kNumpad0 + 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(label_picked_by_key(kFive, c.text, c.key), c.picked)
            << "'" << c.text << "' key " << c.key;
    }
    EXPECT_EQ(label_picked_by_key({}, "", '1'), std::nullopt);
}

}  // namespace
}  // namespace velmora
