#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

// CRC-32 of `bytes` as zlib and PNG compute it (reflected polynomial 0xEDB88320), continuing
// from `crc`, the value of the bytes before them (0 for none).
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace velmora
