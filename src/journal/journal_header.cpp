#include "journal/journal_header.h"

#include "journal/byte_reader.h"
#include "journal/byte_writer.h"
#include "journal/crc32.h"
#include "journal/journal_format.h"

namespace velmora {

namespace {

// Magic, version and path length: what must be read to know how long the header is.
constexpr std::size_t kFixedPrefix = kJournalMagic.size() + 4 + 4;
// Media size, frame count, first frame and check after the path.
constexpr std::size_t kFixedSuffix = 8 + 4 + 4 + 4;

}  // namespace

std::string encode_journal_header(const JournalHeader& header) {
    std::string out;
    ByteWriter writer(out);
    writer.bytes(kJournalMagic);
    writer.u32(kJournalVersion);
    writer.string(header.media_path);
    writer.u64(header.media_size);
    writer.u32(header.frame_count);
    writer.u32(header.first_frame);
    writer.finish();
    writer.u32(crc32(std::string_view(out).substr(kJournalMagic.size())));
    writer.finish();
    return out;
}

DecodedHeader decode_journal_header(std::string_view bytes) {
    DecodedHeader decoded;
    if (bytes.size() < kFixedPrefix) {
        if (bytes.substr(0, kJournalMagic.size()) != kJournalMagic.substr(0, bytes.size())) {
            decoded.error = "not an edit journal";
        } else {
            decoded.error = "damaged header";
            decoded.needed = kFixedPrefix;
        }
        return decoded;
    }
    ByteReader reader(bytes);
    if (reader.bytes(kJournalMagic.size()) != kJournalMagic) {
        decoded.error = "not an edit journal";
        return decoded;
    }
    const std::uint32_t version = reader.u32();
    if (version != kJournalVersion) {
        decoded.error = "written by another version (" + std::to_string(version) + ")";
        return decoded;
    }
    const std::uint32_t path_length = reader.u32();
    if (path_length > kMaxMediaPathBytes) {
        decoded.error = "damaged header";
        return decoded;
    }
    const std::size_t length = kFixedPrefix + path_length + kFixedSuffix;
    if (bytes.size() < length) {
        decoded.error = "damaged header";
        decoded.needed = length;
        return decoded;
    }
    JournalHeader header;
    header.media_path = std::string(reader.bytes(path_length));
    header.media_size = reader.u64();
    header.frame_count = reader.u32();
    header.first_frame = reader.u32();
    const std::uint32_t check = reader.u32();
    const std::string_view checked =
        bytes.substr(kJournalMagic.size(), length - kJournalMagic.size() - 4);
    if (!reader.ok() || check != crc32(checked)) {
        decoded.error = "damaged header";
        return decoded;
    }
    decoded.header = std::move(header);
    decoded.length = length;
    return decoded;
}

}  // namespace velmora
