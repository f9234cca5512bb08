#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// What a journal file says it belongs to: the media (absolute path and size in bytes), the
// number of frames its annotation has and the media frame the first of them is (frames before
// it were cropped away).
struct JournalHeader {
    std::string media_path;
    std::uint64_t media_size = 0;
    std::uint32_t frame_count = 0;
    std::uint32_t first_frame = 0;
    friend bool operator==(const JournalHeader&, const JournalHeader&) = default;
};

// The header as the file starts.
std::string encode_journal_header(const JournalHeader& header);

// The header at the start of `bytes` and the number of bytes it takes, or why there is none:
// "not an edit journal", "written by another version (N)", "damaged header". `bytes` may hold
// more than the header; when it holds too little, `needed` says how many bytes to try with.
struct DecodedHeader {
    std::optional<JournalHeader> header;
    std::size_t length = 0;
    std::size_t needed = 0;
    std::string error;
};
DecodedHeader decode_journal_header(std::string_view bytes);

}  // namespace velmora
