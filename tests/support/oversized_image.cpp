/*
 * Encodes a valid 2 x 2 PNG in memory, overwrites the width and height in its header, renews the
 * header's checksum and writes the result to disk. The compressed pixels stay those of the tiny
 * picture.
 */
#include "support/oversized_image.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <opencv2/imgcodecs.hpp>

namespace velmora::testing {

namespace {

// The CRC-32 that PNG chunks carry, over `length` bytes from `data`.
std::uint32_t png_crc(const char* data, std::size_t length) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

// Overwrites four existing bytes, highest first, so `at + 3` must lie inside the string; 320
// becomes 00 00 01 40.
void put_u32_big_endian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * (3 - i))) & 0xff);
}

}  // namespace

std::string write_png_claiming(const std::string& path, cv::Size claimed) {
    std::vector<unsigned char> encoded;
    cv::imencode(".png", cv::Mat(2, 2, CV_8UC3, cv::Scalar(10, 20, 30)), encoded);
    std::string bytes(encoded.begin(), encoded.end());
    // The signature (8 bytes), then IHDR: length, type, width, height, ..., CRC over type+data.
    constexpr std::size_t kIhdrType = 12, kIhdrLength = 4 + 13;
    put_u32_big_endian(bytes, kIhdrType + 4, static_cast<std::uint32_t>(claimed.width));
    put_u32_big_endian(bytes, kIhdrType + 8, static_cast<std::uint32_t>(claimed.height));
    // Must follow both size writes, since the checksum covers them; it lands at offset 12 + 17 =
    // 29.
    put_u32_big_endian(bytes, kIhdrType + kIhdrLength,
                       png_crc(bytes.data() + kIhdrType, kIhdrLength));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

}  // namespace velmora::testing
