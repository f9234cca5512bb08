#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora::testing {

// What one fuzz input did: the loader's result code, and whether a file that loaded saves to
// text that loads and saves again to the very same text.
struct FuzzOutcome {
    int load_result = 0;
    bool stable = true;
};

// Feeds arbitrary bytes to the ground-truth text loaders (one file per frame and one for the
// whole media, videos and image folders): the first byte picks the format and the loader, the
// rest is the file. A file that loads is saved again and checked for stability.
FuzzOutcome fuzz_text_loaders(const std::uint8_t* data, std::size_t size);

// The same for the PASCAL VOC XML loaders.
FuzzOutcome fuzz_xml_loaders(const std::uint8_t* data, std::size_t size);

}  // namespace velmora::testing
