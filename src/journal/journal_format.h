#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora {

// The layout of an edit journal file, all integers little-endian:
//
//   file    := header record*
//   header  := "VELMJRNL" version:u32 media_path:string media_size:u64 frame_count:u32
//              crc:u32 (CRC-32 of the bytes from version to frame_count)
//   record  := "VREC" length:u32 type:u8 payload[length] crc:u32 (CRC-32 of type and payload)
//   string  := length:u32 bytes[length]
//
// The first record is a base record; edit, undo and redo records follow. A record that is
// cut short or fails its check ends the journal: it was being written when the program died.
inline constexpr std::string_view kJournalMagic = "VELMJRNL";
inline constexpr std::uint32_t kJournalVersion = 1;
inline constexpr std::string_view kRecordMagic = "VREC";

enum class RecordType : std::uint8_t {
    Base = 1,  // the content the history starts from
    Edit = 2,  // one edit: the complete state of every frame it changed
    Undo = 3,
    Redo = 4,
};

// Magic, length and type before the payload; the check after it.
inline constexpr std::size_t kRecordHeadBytes = 4 + 4 + 1;
inline constexpr std::size_t kRecordTailBytes = 4;
// No record the program writes comes near this; a length above it is damage.
inline constexpr std::uint32_t kMaxRecordPayload = std::uint32_t{1} << 30;
inline constexpr std::uint32_t kMaxMediaPathBytes = 64 * 1024;

}  // namespace velmora
