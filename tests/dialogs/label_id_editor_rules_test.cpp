/*
 * Pins the rules of the label and id editor: which field starts with the focus, which keys the id
 * field discards, and which texts count as an id.
 */
#include <gtest/gtest.h>

#include <limits>

#include "dialogs/label_id_editor_rules.h"
#include "platform/key_codes.h"

namespace velmora {
namespace {

TEST(LabelIdEditorRulesTest, TheIdFieldHasTheFocusOnlyForABoxWithAnId) {
    EXPECT_EQ(initial_field(-1), EditorField::Label);
    EXPECT_EQ(initial_field(-7), EditorField::Label);
    EXPECT_EQ(initial_field(0), EditorField::Id);
    EXPECT_EQ(initial_field(4), EditorField::Id);
}

TEST(LabelIdEditorRulesTest, LettersAreDiscardedInTheIdField) {
    for (int key = 'A'; key <= 'Z'; ++key)
        EXPECT_TRUE(id_field_discards_key(key)) << key;
    // The codes of '@' and '[' lie directly before 'A' and after 'Z', so they catch a letter range
    // that is one too wide.
    for (int key : {int{'0'}, int{'9'}, keys::kMinus, keys::kNumpad0 + 4, keys::kLeft,
                    keys::kReturn, int{'@'}, int{'['}}) {
        EXPECT_FALSE(id_field_discards_key(key)) << key;
    }
}

TEST(LabelIdEditorRulesTest, TheIdMustBeAnInteger) {
    // 2147483648 is one above the int maximum and must give no value instead of wrapping round.
    // Blanks around a number are accepted, blanks inside it are not.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"4", 4},
        {"0", 0},
        {"-12", -12},
        {"+3", 3},
        {"  7 ", 7},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"-", std::nullopt},
        {"+-3", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parse_id(text), expected) << "'" << text << "'";
    }
}

}  // namespace
}  // namespace velmora
