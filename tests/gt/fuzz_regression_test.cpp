#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/gt_fuzz_cases.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// The seed inputs of the fuzz targets and every input a fuzzing run found failing, kept
// under tests/fuzz/<target>/: each must load or be refused with a result code, and what
// loads must save and load again to the same text.
void replay(const std::string& target,
            testing::FuzzOutcome (*run)(const std::uint8_t*, std::size_t)) {
    const std::filesystem::path folder =
        std::filesystem::path(VELMORA_SOURCE_DIR) / "tests" / "fuzz" / target;
    int files = 0;
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string input = testing::read_file(entry.path().string());
        const auto outcome = run(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        EXPECT_GE(outcome.load_result, 0) << entry.path();
        EXPECT_LE(outcome.load_result, 2) << entry.path();
        EXPECT_TRUE(outcome.stable) << entry.path();
        ++files;
        loaded += outcome.load_result == 0 ? 1 : 0;
    }
    EXPECT_GT(files, 0) << folder;
    EXPECT_GT(loaded, 0) << "no input of " << folder << " reaches the writers";
}

TEST(FuzzRegressionTest, TextInputsLoadOrAreRefused) {
    replay("text", testing::fuzz_text_loaders);
}

TEST(FuzzRegressionTest, XmlInputsLoadOrAreRefused) {
    replay("xml", testing::fuzz_xml_loaders);
}

}  // namespace
}  // namespace velmora
