#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "journal/media_identity.h"
#include "journal/parsed_journal.h"

namespace velmora {

// A journal an earlier run left for the media being opened.
struct LeftJournal {
    enum class State {
        None,     // nothing to recover: no journal, or one holding only saved content
        Found,    // `journal` holds unsaved work for this media
        Refused,  // it cannot be used here; `message` says why, and it was kept aside
    };
    State state = State::None;
    std::filesystem::path path;
    std::optional<ParsedJournal> journal;
    std::string message;
};

// Looks in `folder` for the journal of `media` and reads it. One written for a file of another
// size, or one that is not a journal at all, is renamed to "<journal>.discarded" and refused
// with a message: "The edit journal of /v/a.avi was written for a file of another size; it
// was kept aside as /s/a.avi-....journal.discarded." A journal of another path (the same
// name by a hash collision) is not this media's: None.
LeftJournal find_left_journal(const std::filesystem::path& folder, const MediaIdentity& media);

// Renames the journal at `path` to "<path>.discarded", replacing an older one; false, with
// `error` set, when it cannot. A missing journal is no error.
bool set_journal_aside(const std::filesystem::path& path, std::string& error);
// Sets the journal at `path` aside and returns `why` (a trailing '.' dropped) followed by where
// it went: "...; it was kept aside as <path>.discarded." or "...; it could not be kept aside
// (<error>)."
std::string set_aside_saying(const std::filesystem::path& path, std::string why);
// Removes the journal at `path`; false, with `error` set, when it cannot. A missing journal
// is no error.
bool remove_journal(const std::filesystem::path& path, std::string& error);

}  // namespace velmora
