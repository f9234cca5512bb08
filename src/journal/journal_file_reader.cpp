#include "journal/journal_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "journal/byte_reader.h"
#include "journal/crc32.h"

namespace velmora {

namespace {

constexpr std::size_t kReadAhead = 256 * 1024;

}  // namespace

JournalFileReader::JournalFileReader(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (!fd_.valid()) {
        failure_ = Failure::CannotOpen;
        error_ = std::strerror(errno);
        return;
    }
    struct stat facts {};
    if (::fstat(fd_.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) {
        failure_ = Failure::Damaged;
        error_ = "not a regular file";
        return;
    }
    file_size_ = static_cast<std::uint64_t>(facts.st_size);
    DecodedHeader decoded;
    std::size_t wanted = kJournalMagic.size() + 8;
    // The header's length is known once its start is read; it is read only as far as the
    // file goes.
    bool cut_short = false;
    for (;;) {
        const bool whole = fill(wanted);
        decoded = decode_journal_header(std::string_view(buffer_).substr(cursor_));
        if (decoded.header || decoded.needed == 0) break;
        if (!whole || decoded.needed <= wanted) {
            cut_short = true;
            break;
        }
        wanted = decoded.needed;
    }
    if (!decoded.header) {
        failure_ = cut_short ? Failure::CutShort : Failure::Damaged;
        error_ = cut_short ? "cut short" : decoded.error;
        return;
    }
    header_ = std::move(*decoded.header);
    cursor_ += decoded.length;
    file_offset_ += decoded.length;
}

bool JournalFileReader::fill(std::size_t count) {
    if (buffer_.size() - cursor_ >= count) return true;
    buffer_.erase(0, cursor_);
    cursor_ = 0;
    while (buffer_.size() < count) {
        const std::size_t had = buffer_.size();
        const std::size_t room = std::max(count - had, kReadAhead);
        buffer_.resize(had + room);
        ssize_t got;
        do {
            got = ::read(fd_.get(), buffer_.data() + had, room);
        } while (got < 0 && errno == EINTR);
        buffer_.resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
        if (got <= 0) return false;
    }
    return true;
}

std::optional<JournalFileReader::Record> JournalFileReader::next() {
    if (!ok() || ended_) return std::nullopt;
    ended_ = true;
    if (!fill(kRecordHeadBytes)) return std::nullopt;
    ByteReader head(std::string_view(buffer_).substr(cursor_, kRecordHeadBytes));
    if (head.bytes(kRecordMagic.size()) != kRecordMagic) return std::nullopt;
    const std::uint32_t length = head.u32();
    const std::uint8_t type = head.u8();
    const std::uint64_t whole = kRecordHeadBytes + std::uint64_t{length} + kRecordTailBytes;
    // The length is believed only as far as the file reaches, so damage cannot make the
    // reader ask for more memory than the file holds.
    if (length > kMaxRecordPayload || whole > file_size_ - std::min(file_size_, file_offset_))
        return std::nullopt;
    if (!fill(static_cast<std::size_t>(whole))) return std::nullopt;
    const std::string_view bytes = std::string_view(buffer_).substr(cursor_, whole);
    const std::string_view checked = bytes.substr(kRecordHeadBytes - 1, 1 + length);
    ByteReader tail(bytes.substr(kRecordHeadBytes + length));
    if (tail.u32() != crc32(checked)) return std::nullopt;
    if (type < static_cast<std::uint8_t>(RecordType::Base) ||
        type > static_cast<std::uint8_t>(RecordType::Redo))
        return std::nullopt;
    cursor_ += whole;
    file_offset_ += whole;
    ended_ = false;
    return Record{static_cast<RecordType>(type), bytes.substr(kRecordHeadBytes, length)};
}

}  // namespace velmora
