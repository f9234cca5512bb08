/*
 * Tests how deeply YAML text is nested and how a file is opened or refused with a message. The
 * first suite passes text straight to the depth counter; the others write it to a temporary
 * directory and go through open_yaml_file. The limit of 256 levels counts the top-level map too,
 * which matters when reading the generated texts.
 */
#include <gtest/gtest.h>

#include <string>

#include <opencv2/core.hpp>

#include "config/yaml_file.h"
#include "config/yaml_nesting.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::TempDir;

struct DepthCase {
    const char* name;
    std::string text;
    int depth;
};

class YamlNestingTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(YamlNestingTest, CountsEveryCollectionLevel) {
    EXPECT_EQ(yaml_nesting_depth(GetParam().text), GetParam().depth);
}

// The deepest path counts, not the number of collections. In FlowCollections the top map is level
// 1, the outer bracket 2, the brace 3 and the inner bracket 4. SequenceAtItsKeysColumn gives 2
// because dashes at the key's own column still open a sequence below it.
INSTANTIATE_TEST_SUITE_P(
    Texts, YamlNestingTest,
    ::testing::Values(
        DepthCase{"Empty", "", 0},
        DepthCase{"OnlyDirectiveAndComments", "%YAML:1.0\n# [[[\n---\n", 0},
        DepthCase{"FlatMap", "a: 1\r\nb: x\r\n", 1},
        DepthCase{"NestedMaps", "a:\n  b:\n    c: 1\nd: 2\n", 3},
        DepthCase{"SequenceAtItsKeysColumn", "a:\n- 1\n- 2\nb: 3\n", 2},
        DepthCase{"MapsAndSequencesInASequence", "a:\n  - b: 1\n    c:\n      - 2\n  - - 3\n", 4},
        DepthCase{"FlowCollections", "a: [1, {b: [2]}]\n", 4},
        DepthCase{"FlowOverSeveralLines", "a: [1,\n  [2,\n   3]]\nb:\n  c: 1\n", 3},
        DepthCase{"BracketsInTextOpenNothing", "a: 'x[[['\nb: \"]]{{\\\"[\"\nc: y[1] # [[\n", 1},
        DepthCase{"QuotedKey", "'k: [': [1]\n", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The map holding key a is a level as well, so flow_levels(255) is 256 deep and passes, while
// flow_levels(256) is 257 deep and is refused.
std::string flow_levels(int levels) {
    return "a: " + std::string(levels, '[') + "1" + std::string(levels, ']') + "\n";
}

std::string flow_map_levels(int levels) {
    std::string text = "a: ";
    for (int i = 0; i < levels; ++i)
        text += "{b: ";
    return text + "1" + std::string(levels, '}') + "\n";
}

// `levels` maps, each indented under the one before.
std::string block_levels(int levels) {
    // For levels = 3 this builds "k:", then "k:" indented by two, then "k: 1" indented by four.
    // There is no extra outer map, so here the argument equals the depth.
    std::string text;
    for (int i = 0; i < levels - 1; ++i)
        text += std::string(2 * i, ' ') + "k:\n";
    return text + std::string(2 * (levels - 1), ' ') + "k: 1\n";
}

struct NestingCase {
    const char* name;
    std::string text;
    bool opens;
};

class YamlNestingLimitTest : public ::testing::TestWithParam<NestingCase> {};

// OpenCV's parser runs out of stack on about 50,000 levels; the file must be refused unread.
TEST_P(YamlNestingLimitTest, RefusesAFileNestedDeeperThanTheLimit) {
    TempDir dir;
    const std::string path = dir.write("velmora.yml", GetParam().text);
    cv::FileStorage fs;
    std::string error;
    EXPECT_EQ(open_yaml_file(path, fs, error), GetParam().opens);
    if (GetParam().opens) {
        EXPECT_TRUE(error.empty());
        // The flow text has a as its top key and the block text has k, so one of the two must be
        // found.
        EXPECT_FALSE(fs["a"].empty() && fs["k"].empty());
    } else {
        EXPECT_EQ(error, path + ": nested deeper than 256 levels");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, YamlNestingLimitTest,
    ::testing::Values(NestingCase{"FlowAtTheLimit", flow_levels(255), true},
                      NestingCase{"FlowPastTheLimit", flow_levels(256), false},
                      NestingCase{"FlowFiftyThousandDeep", flow_levels(50'000), false},
                      NestingCase{"FlowMapsFiftyThousandDeep", flow_map_levels(50'000), false},
                      NestingCase{"BlockAtTheLimit", block_levels(256), true},
                      NestingCase{"BlockPastTheLimit", block_levels(257), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::string text;
    std::string error;  // after the path
};

class YamlRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(YamlRefusalTest, SaysWhereAndWhyInWordsThatNameTheFile) {
    TempDir dir;
    const std::string path = dir.write("velmora.yml", GetParam().text);
    cv::FileStorage fs;
    std::string error;
    EXPECT_FALSE(open_yaml_file(path, fs, error));
    EXPECT_EQ(error, path + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, YamlRefusalTest,
    ::testing::Values(
        RefusalCase{"ANumberThatIsNone", "pg_step_size: 3\nbox_line_width: 2\ngt_file_ext: .txt\n",
                    " line 3: Bad format of floating-point constant"},
        RefusalCase{"LinesCountFromTheDirective", "%YAML:1.0\na: 1\nb: [1 2]\n",
                    " line 3: Missing , between the elements"},
        RefusalCase{"BadIndentation", "a:\n  b: 1\n c: 2\n", " line 3: Incorrect indentation"},
        RefusalCase{"TopLevelSequence", "- a\n- b\n", ": the top level is not a map of keys"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(YamlFileTest, AFileThatCannotBeReadIsNamed) {
    TempDir dir;
    cv::FileStorage fs;
    std::string error;
    EXPECT_FALSE(open_yaml_file(dir.file("absent.yml"), fs, error));
    EXPECT_EQ(error, "cannot open file " + dir.file("absent.yml"));
}

}  // namespace
}  // namespace velmora
