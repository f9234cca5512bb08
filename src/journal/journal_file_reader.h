#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "journal/journal_format.h"
#include "journal/journal_header.h"
#include "journal/unique_fd.h"

namespace velmora {

// Reads a journal file from its start: the header, then one framed record at a time, checking
// each record's framing and CRC. It holds one record (and a read-ahead buffer) at a time, so a
// long journal costs no more memory than its largest record.
class JournalFileReader {
  public:
    // One intact record; its payload stays valid until the next call of next().
    struct Record {
        RecordType type = RecordType::Base;
        std::string_view payload;
    };

    // Why there is no header to read records after.
    enum class Failure {
        None,
        CannotOpen,  // missing, or not to be read
        CutShort,    // the file ends inside the header: it died being started, and holds nothing
        Damaged,     // not a journal, another version, a failed check
    };

    // Opens `path` and reads the header; when either fails, failure() and error() say why.
    explicit JournalFileReader(const std::filesystem::path& path);

    bool ok() const { return failure_ == Failure::None; }
    Failure failure() const { return failure_; }
    const std::string& error() const { return error_; }
    const JournalHeader& header() const { return header_; }

    // The next record; none at the end of the file, or at a record that is cut short, longer
    // than the file or damaged, which ends the journal in effect.
    std::optional<Record> next();
    // Where the file stands after the header or the last record next() returned: the end of
    // the part read so far.
    std::uint64_t offset() const { return file_offset_; }

  private:
    // Makes `count` bytes from the cursor available in the buffer; false at the end of the file.
    bool fill(std::size_t count);

    UniqueFd fd_;
    std::uint64_t file_size_ = 0;
    std::string buffer_;
    std::size_t cursor_ = 0;         // in buffer_
    std::uint64_t file_offset_ = 0;  // of buffer_[cursor_] in the file
    bool ended_ = false;
    Failure failure_ = Failure::None;
    JournalHeader header_;
    std::string error_;
};

}  // namespace velmora
