#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "journal/journal_header.h"
#include "journal/journal_summary.h"

namespace velmora {

// A journal file that was read through: whom it belongs to, what it holds, and how many of its
// records are in effect. The records themselves stay in the file; replaying reads them again.
struct ParsedJournal {
    std::filesystem::path path;
    JournalHeader header;
    // Whether the base record is there: a journal that died being started holds nothing.
    bool has_base = false;
    // Records in effect after the base; those after them were cut short or damaged.
    std::size_t records = 0;
    // Bytes from the start of the file to the end of the last record in effect (of the base
    // when there is none): where a journal going on from this one appends.
    std::uint64_t length = 0;
    JournalSummary summary;
};

// Why a journal could not be read at all.
enum class JournalReadFailure { None, Missing, CannotOpen, Damaged };

struct JournalRead {
    std::optional<ParsedJournal> journal;
    JournalReadFailure failure = JournalReadFailure::None;
    std::string error;
};

// Reads `path` through. A file that ends inside a record, or whose record fails its check or
// does not decode, ends there: what comes before is the journal. Only a file that is no journal
// at all (another magic or version, a damaged header) or cannot be opened is an error; one
// that died being started reads as a journal without a base.
JournalRead read_journal(const std::filesystem::path& path);

}  // namespace velmora
