#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace velmora {

// Appends fixed-width little-endian integers, IEEE floats (as their bit patterns) and strings
// prefixed with their length to a byte string: the encoding of every journal file. It makes
// room in steps and writes through a pointer, so a field costs a store, not a call. The string
// holds room beyond what was written until finish() trims it: call it before reading.
class ByteWriter {
  public:
    // Appends to what `out` holds.
    explicit ByteWriter(std::string& out) : out_(out), used_(out.size()) {}
    // Writes from `offset` on, over whatever `out` holds there: a buffer used before is
    // written over without being cleared (and zero-filled again) first.
    ByteWriter(std::string& out, std::size_t offset) : out_(out), used_(offset) {}
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    void u8(std::uint8_t value) { *room(1) = static_cast<char>(value); }
    void u32(std::uint32_t value) { store(value); }
    void i32(std::int32_t value) { store(static_cast<std::uint32_t>(value)); }
    void u64(std::uint64_t value) { store(value); }
    void i64(std::int64_t value) { store(static_cast<std::uint64_t>(value)); }
    void f32(float value) { store(std::bit_cast<std::uint32_t>(value)); }
    void f64(double value) { store(std::bit_cast<std::uint64_t>(value)); }
    void bytes(std::string_view value) {
        if (!value.empty()) std::memcpy(room(value.size()), value.data(), value.size());
    }
    // The length as u32, then the bytes; a string longer than that cannot be in a journal.
    void string(std::string_view value) {
        u32(static_cast<std::uint32_t>(value.size()));
        bytes(value);
    }

    // The next `count` bytes, to be filled through a ByteCursor: the fast way to write many
    // fields whose total size is known.
    char* claim(std::size_t count) { return room(count); }
    // Makes room for `count` more bytes at once.
    void reserve(std::size_t count) {
        if (out_.size() - used_ < count) out_.resize(used_ + count);
    }
    // Bytes written, those before the writer came included.
    std::size_t size() const { return used_; }
    // Overwrites four bytes written earlier at `offset` (a length known only afterwards).
    void patch_u32(std::size_t offset, std::uint32_t value) { put(out_.data() + offset, value); }
    void finish() { out_.resize(used_); }

    template <typename Unsigned>
    static void put(char* into, Unsigned value) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(into, &value, sizeof value);
        } else {
            for (std::size_t i = 0; i < sizeof value; ++i)
                into[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }

  private:
    template <typename Unsigned>
    void store(Unsigned value) {
        put(room(sizeof value), value);
    }
    char* room(std::size_t count) {
        if (out_.size() - used_ < count) out_.resize(std::max(out_.size() * 2, used_ + count));
        char* at = out_.data() + used_;
        used_ += count;
        return at;
    }

    std::string& out_;
    std::size_t used_;
};

// Writes fields, encoded as ByteWriter encodes them, into bytes claimed from one, with no
// checks: the caller claimed exactly the bytes the fields take.
class ByteCursor {
  public:
    explicit ByteCursor(char* at) : at_(at) {}

    void u8(std::uint8_t value) { *at_++ = static_cast<char>(value); }
    void u32(std::uint32_t value) { store(value); }
    void i32(std::int32_t value) { store(static_cast<std::uint32_t>(value)); }
    void f32(float value) { store(std::bit_cast<std::uint32_t>(value)); }
    void f64(double value) { store(std::bit_cast<std::uint64_t>(value)); }
    void string(std::string_view value) {
        u32(static_cast<std::uint32_t>(value.size()));
        copy(value.data(), value.size());
    }
    const char* position() const { return at_; }

  private:
    template <typename Unsigned>
    void store(Unsigned value) {
        ByteWriter::put(at_, value);
        at_ += sizeof value;
    }
    // Labels and poses are short: two overlapping fixed-size moves copy them without a call.
    void copy(const char* from, std::size_t count) {
        if (count > 16) {
            std::memcpy(at_, from, count);
        } else if (count >= 8) {
            move_pair<std::uint64_t>(from, count);
        } else if (count >= 4) {
            move_pair<std::uint32_t>(from, count);
        } else {
            for (std::size_t i = 0; i < count; ++i)
                at_[i] = from[i];
        }
        at_ += count;
    }
    template <typename Word>
    void move_pair(const char* from, std::size_t count) {
        Word first;
        Word last;
        std::memcpy(&first, from, sizeof(Word));
        std::memcpy(&last, from + count - sizeof(Word), sizeof(Word));
        std::memcpy(at_, &first, sizeof(Word));
        std::memcpy(at_ + count - sizeof(Word), &last, sizeof(Word));
    }

    char* at_;
};

}  // namespace velmora
