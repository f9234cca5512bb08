#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace velmora {

// Appends fixed-width little-endian integers, IEEE floats (as their bit patterns) and strings
// prefixed with their length to a byte string: the encoding of every journal file.
class ByteWriter {
  public:
    explicit ByteWriter(std::string& out) : out_(out) {}

    void u8(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void u32(std::uint32_t value) { put(value, 4); }
    void i32(std::int32_t value) { put(static_cast<std::uint32_t>(value), 4); }
    void u64(std::uint64_t value) { put(value, 8); }
    void i64(std::int64_t value) { put(static_cast<std::uint64_t>(value), 8); }
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
    void f64(double value) { u64(std::bit_cast<std::uint64_t>(value)); }
    void bytes(std::string_view value) { out_.append(value.data(), value.size()); }
    // The length as u32, then the bytes; a string longer than that cannot be in a journal.
    void string(std::string_view value) {
        u32(static_cast<std::uint32_t>(value.size()));
        bytes(value);
    }

    std::size_t size() const { return out_.size(); }
    // Overwrites four bytes written earlier at `offset` (a length known only afterwards).
    void patch_u32(std::size_t offset, std::uint32_t value) {
        char little[4];
        encode(value, little, 4);
        std::memcpy(out_.data() + offset, little, 4);
    }

  private:
    static void encode(std::uint64_t value, char* into, int width) {
        for (int i = 0; i < width; ++i)
            into[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    void put(std::uint64_t value, int width) {
        char little[8];
        encode(value, little, width);
        out_.append(little, width);
    }

    std::string& out_;
};

}  // namespace velmora
