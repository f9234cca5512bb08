#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace velmora {

// Reads what ByteWriter wrote, trusting nothing: every read checks that its bytes are there,
// and the first that is not (or that a caller refuses through fail()) makes every later read
// give zero or empty. Decoders read on and look at ok() once.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    void fail() {
        ok_ = false;
        bytes_ = {};
    }
    std::size_t remaining() const { return bytes_.size(); }
    bool at_end() const { return ok_ && bytes_.empty(); }

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint64_t u64() { return take(8); }
    std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
    float f32() { return std::bit_cast<float>(u32()); }
    double f64() { return std::bit_cast<double>(u64()); }
    // A length-prefixed string; the length is checked against the bytes left before anything
    // is allocated.
    std::string string() { return std::string(bytes(u32())); }
    std::string_view bytes(std::size_t length) {
        if (length > bytes_.size()) {
            fail();
            return {};
        }
        const std::string_view value = bytes_.substr(0, length);
        bytes_.remove_prefix(length);
        return value;
    }

  private:
    std::uint64_t take(std::size_t width) {
        if (bytes_.size() < width) {
            fail();
            return 0;
        }
        std::uint64_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, bytes_.data(), width);
        } else {
            for (std::size_t i = 0; i < width; ++i)
                value |= std::uint64_t{static_cast<unsigned char>(bytes_[i])} << (8 * i);
        }
        bytes_.remove_prefix(width);
        return value;
    }

    std::string_view bytes_;
    bool ok_ = true;
};

}  // namespace velmora
