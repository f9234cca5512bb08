/*
 * Lets a save of several files be undone after the process dies halfway. A commit's file names are
 * first stored in a record in the target folder; the next writer calls recover_folder, which
 * parses that record and hands the entries to roll_back. No progress is logged: roll_back infers
 * how far the commit came from which temporary and backup files still exist. The record is
 * therefore deleted only after the roll-back succeeds, and leftover staging files after that.
 */
#include "gt/commit_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gt/staging_names.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// Reads errno, so call it straight after the failing call, before another one can overwrite it.
std::string reason(const std::string& action, const std::string& path) {
    return action + " " + path + ": " + std::strerror(errno);
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as existing.
bool exists(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

// Drops the folder; parse_record puts it back, which works because the files of a commit share one
// folder.
std::string name_of(const std::string& path) {
    return fs::path(path).filename().string();
}

// The record: per entry the names of its temporary file, target and backup, each ended by
// a NUL byte (file names may hold any other byte).
std::string record_text(const std::vector<StagedEntry>& entries) {
    std::string text;
    for (const StagedEntry& entry : entries) {
        for (const std::string* path : {&entry.temporary, &entry.target, &entry.backup}) {
            // A missing backup is stored as an empty name: temporary t and target a without a
            // backup become t, NUL, a, NUL, NUL.
            if (!path->empty()) text += name_of(*path);
            text += '\0';
        }
    }
    return text;
}

bool parse_record(const std::string& folder, const std::string& text,
                  std::vector<StagedEntry>& entries) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        names.push_back(text.substr(start, end - start));
    }
    // Bytes after the last NUL, or a number of names that is not a multiple of three, mean the
    // text is not a whole record.
    if (start != text.size() || names.size() % 3 != 0) return false;
    for (std::size_t i = 0; i < names.size(); i += 3) {
        if (names[i].empty() || names[i + 1].empty()) return false;
        entries.push_back({folder + names[i], folder + names[i + 1],
                           names[i + 2].empty() ? std::string() : folder + names[i + 2]});
    }
    return true;
}

bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    // write may accept only part of the text, so the loop continues from the bytes already taken;
    // a call interrupted by a signal is repeated.
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

FileSteps FileSteps::system() {
    return {[](const std::string& from, const std::string& to) {
                return std::rename(from.c_str(), to.c_str());
            },
            [](const std::string& path) { return ::unlink(path.c_str()); }};
}

bool write_commit_record(const std::string& folder, const std::vector<StagedEntry>& entries,
                         const FileSteps& steps, std::string& error) {
    const std::string record = folder + kCommitRecordName;
    // Written aside and renamed, so that the record is either absent or whole.
    const std::string temporary = folder + staging_name(kCommitRecordName, kNewContentSuffix);
    // O_EXCL makes this fail if the name is already taken, rather than write into a file left
    // there.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = reason("cannot create", record);
        return false;
    }
    const bool written = write_all(fd, record_text(entries));
    // The message is built before close, which could change errno.
    if (!written) error = reason("cannot write", record);
    // close can report a write error that write itself did not, so its result counts before the
    // rename.
    const bool closed = ::close(fd) == 0;
    if (written && !closed) error = reason("cannot write", record);
    if (written && closed && steps.rename(temporary, record) == 0) return true;
    if (written && closed) error = reason("cannot create", record);
    ::unlink(temporary.c_str());
    return false;
}

// An entry with a backup is restored by renaming the backup over the target. If that backup does
// not exist, the old file was not moved aside or is already back, and the target stays as it is.
bool roll_back(const std::vector<StagedEntry>& entries, const FileSteps& steps,
               std::string& error) {
    for (const StagedEntry& entry : entries) {
        if (!entry.backup.empty()) {
            // Still aside: the new content may have taken the target's place.
            if (exists(entry.backup) && steps.rename(entry.backup, entry.target) != 0) {
                error = reason("cannot put back", entry.target);
                return false;
            }
        } else if (!exists(entry.temporary)) {
            // The new content became the target, which had no file before.
            if (steps.remove(entry.target) != 0 && errno != ENOENT) {
                error = reason("cannot remove", entry.target);
                return false;
            }
        }
    }
    // Only now: whether a temporary file is left tells what happened to its target.
    for (const StagedEntry& entry : entries)
        steps.remove(entry.temporary);
    return true;
}

bool recover_folder(const std::string& folder, const FileSteps& steps, std::string& error) {
    const std::string record = folder + kCommitRecordName;
    if (exists(record)) {
        std::ifstream in(record, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        std::vector<StagedEntry> entries;
        if (!in.good() && !in.eof()) {
            error = reason("cannot read", record);
            return false;
        }
        // A damaged record stops the save before anything is changed, since the sweep below would
        // delete files needed to work out what happened.
        if (!parse_record(folder, text, entries)) {
            error = "the record " + record + " of an interrupted save is damaged";
            return false;
        }
        if (!roll_back(entries, steps, error)) return false;
        // A record left behind would make the next recovery undo the same targets again, so
        // failing to remove it is an error.
        if (steps.remove(record) != 0) {
            error = reason("cannot remove", record);
            return false;
        }
    }
    std::error_code failure;
    // An empty folder means the current directory. With the error code, a folder that cannot be
    // opened gives an empty loop instead of an exception.
    for (const auto& file : fs::directory_iterator(folder.empty() ? "." : folder, failure)) {
        const std::string name = file.path().filename().string();
        if (is_staging_name(name)) steps.remove(file.path().string());
    }
    return true;
}

}  // namespace velmora
