#include <gtest/gtest.h>

#include <random>
#include <string>

#include "journal/crc32.h"

namespace velmora {
namespace {

// One bit at a time, straight from the polynomial: what the table-driven loop must agree with.
std::uint32_t bitwise_crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

TEST(Crc32Test, GivesTheStandardCheckValues) {
    EXPECT_EQ(crc32(""), 0u);
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

// Lengths around the eight-byte steps and every byte value, whole and in two pieces.
TEST(Crc32Test, AgreesWithTheBitwiseDefinitionForAnyLengthAndSplit) {
    std::mt19937 random(7);
    for (std::size_t length = 0; length < 70; ++length) {
        std::string bytes(length, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        const std::uint32_t expected = bitwise_crc32(bytes);
        EXPECT_EQ(crc32(bytes), expected) << "length " << length;
        const std::size_t split = length / 3;
        EXPECT_EQ(crc32(std::string_view(bytes).substr(split), crc32(bytes.substr(0, split))),
                  expected)
            << "length " << length;
    }
}

}  // namespace
}  // namespace velmora
