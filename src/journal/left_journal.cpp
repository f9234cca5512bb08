#include "journal/left_journal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "journal/journal_location.h"

namespace velmora {

namespace {

LeftJournal refused(const std::filesystem::path& path, const std::string& why) {
    LeftJournal left;
    left.state = LeftJournal::State::Refused;
    left.path = path;
    left.message = set_aside_saying(path, why);
    return left;
}

}  // namespace

LeftJournal find_left_journal(const std::filesystem::path& folder, const MediaIdentity& media) {
    const std::filesystem::path path = journal_path(folder, media.path);
    LeftJournal left;
    left.path = path;
    JournalRead read = read_journal(path);
    switch (read.failure) {
        case JournalReadFailure::None:
            break;
        case JournalReadFailure::Missing:
            return left;
        case JournalReadFailure::CannotOpen:
            left.state = LeftJournal::State::Refused;
            left.message =
                "The edit journal of " + media.path + " cannot be read (" + read.error + ").";
            return left;
        case JournalReadFailure::Damaged:
            return refused(
                path, "The edit journal of " + media.path + " cannot be read (" + read.error + ")");
    }
    ParsedJournal& journal = *read.journal;
    if (!journal.has_base) return left;
    if (journal.header.media_path != media.path) return left;
    if (journal.header.media_size != media.size) {
        return refused(
            path, "The edit journal of " + media.path + " was written for a file of another size");
    }
    if (!journal.summary.has_changes()) return left;
    left.state = LeftJournal::State::Found;
    left.journal = std::move(journal);
    return left;
}

bool set_journal_aside(const std::filesystem::path& path, std::string& error) {
    if (std::rename(path.c_str(), discarded_journal_path(path).c_str()) == 0 || errno == ENOENT)
        return true;
    error = std::strerror(errno);
    return false;
}

std::string set_aside_saying(const std::filesystem::path& path, std::string why) {
    if (!why.empty() && why.back() == '.') why.pop_back();
    std::string error;
    if (set_journal_aside(path, error))
        return why + "; it was kept aside as " + discarded_journal_path(path).string() + ".";
    return why + "; it could not be kept aside (" + error + ").";
}

bool remove_journal(const std::filesystem::path& path, std::string& error) {
    if (std::remove(path.c_str()) == 0 || errno == ENOENT) return true;
    error = std::strerror(errno);
    return false;
}

}  // namespace velmora
