// libFuzzer entry: arbitrary bytes through the ground-truth text loaders and writers.
#include <cstddef>
#include <cstdint>

#include "support/gt_fuzz_cases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A file that loads must save to text that loads and saves to the same text again.
    if (!velmora::testing::fuzz_text_loaders(data, size).stable) __builtin_trap();
    return 0;
}
