/*
 * Replaces one or more files of a folder so that a failed save can go back to the old ones. Each
 * add() writes the new content to a temporary file beside its target, and commit() renames the
 * temporaries into place. The first add() also locks the folder and settles what an interrupted
 * save left there; the lock is held until commit() or discard(). A single file needs just one
 * rename, while several go through backups and a commit record that allow a rollback.
 */
#include "gt/staged_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "gt/staging_names.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// Reads errno, so it has to be called before anything else can change it.
std::string reason(const std::string& action, const std::string& path) {
    return action + " " + path + ": " + std::strerror(errno);
}

bool write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            // A signal arrived before any byte was written, so the same piece is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take less than it was given: if 10000 of 16384 bytes went out, the next
        // round sends the other 6384.
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// fsync() acts on the file rather than on the descriptor that wrote it, so a read-only one will do
// after add() has closed its own.
bool flush_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

// The folder part of `path` as the staged names are built on: empty or ending with '/'.
std::string folder_prefix(const std::string& path) {
    // "out/a.txt" gives "out/", "/a.txt" gives "/" and "a.txt" gives an empty prefix.
    const fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return {};
    const std::string folder = parent.string();
    return folder.ends_with('/') ? folder : folder + '/';
}

}  // namespace

StagedFiles::StagedFiles(FileSteps steps) : steps_(std::move(steps)) {}

StagedFiles::~StagedFiles() {
    discard();
}

bool StagedFiles::add(const std::string& path, std::string_view content) {
    return add(path, [content](const TextSink& sink) { return sink(content); });
}

bool StagedFiles::add(const std::string& path,
                      const std::function<bool(const TextSink&)>& produce) {
    error_.clear();
    create_failed_ = false;
    if (!claim_folder(path)) return false;
    // The temporary file sits in the target's own folder because rename() cannot move a file to
    // another file system.
    const std::string temporary =
        folder_ + staging_name(fs::path(path).filename().string(), kNewContentSuffix);
    // O_EXCL makes an existing file of that name an error instead of overwriting it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Tells a file that could not be created from one that failed while being written;
    // claim_folder() sets it too when the folder cannot be opened.
    create_failed_ = fd < 0;
    if (create_failed_) {
        error_ = reason("cannot create", path);
        return false;
    }
    staged_.push_back({temporary, path, {}});
    bool written = true;
    const bool produced = produce([&](std::string_view piece) {
        // After one failed piece nothing more is written, even if the producer ignores the false
        // it gets and goes on.
        written = written && write_all(fd, piece);
        return written;
    });
    if (!written) error_ = reason("cannot write", path);
    // Some file systems report a write error only on closing. An earlier error keeps its own
    // message.
    if (::close(fd) != 0 && written) {
        error_ = reason("cannot write", path);
        written = false;
    }
    if (produced && written) return true;
    ::unlink(temporary.c_str());
    // Only this file is dropped; those added before it stay staged.
    staged_.pop_back();
    return false;
}

bool StagedFiles::claim_folder(const std::string& path) {
    const std::string folder = folder_prefix(path);
    if (folder_fd_ >= 0) {
        // Folders are compared as text, so "out/" and "./out/" count as different.
        if (folder == folder_) return true;
        error_ = "cannot write " + path + ": the files of one save must share a folder";
        return false;
    }
    const std::string shown = folder.empty() ? std::string(".") : folder;
    folder_fd_ = ::open(shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd_ < 0) {
        create_failed_ = true;
        error_ = reason("cannot create", path);
        return false;
    }
    // LOCK_NB fails at once instead of waiting for the other save. The lock is advisory and holds
    // off only programs that take it too.
    if (::flock(folder_fd_, LOCK_EX | LOCK_NB) != 0) {
        error_ = "cannot write " + path + ": another save is writing into " + shown;
        release_folder();
        return false;
    }
    folder_ = folder;
    std::string failure;
    // Recovery must wait for the lock, or it could take the files of a save still running for
    // leftovers.
    if (!recover_folder(folder_, steps_, failure)) {
        error_ = "cannot finish an interrupted save in " + shown + ": " + failure;
        release_folder();
        return false;
    }
    return true;
}

void StagedFiles::release_folder() {
    if (folder_fd_ >= 0) ::close(folder_fd_);  // closing also unlocks
    folder_fd_ = -1;
    folder_.clear();
}

bool StagedFiles::choose_backups() {
    for (StagedEntry& entry : staged_) {
        struct stat status;
        // lstat() looks at a symbolic link itself, so a link to a missing file still counts as an
        // old file.
        if (::lstat(entry.target.c_str(), &status) != 0) {
            // With no old file the backup name stays empty, which tells install_all() that there
            // is nothing to move aside.
            if (errno == ENOENT) continue;
            error_ = reason("cannot replace", entry.target);
            return false;
        }
        if (S_ISDIR(status.st_mode)) {
            // lstat() succeeded, so errno is set by hand to give reason() its text.
            errno = EISDIR;
            error_ = reason("cannot replace", entry.target);
            return false;
        }
        entry.backup =
            folder_ + staging_name(fs::path(entry.target).filename().string(), kOldContentSuffix);
    }
    return true;
}

bool StagedFiles::flush_all() {
    // One flush of the file system is far cheaper than one per small file.
    if (::syncfs(folder_fd_) == 0) return true;
    error_ = reason("cannot write", staged_.front().target);
    return false;
}

bool StagedFiles::install_one() {
    const StagedEntry& entry = staged_.front();
    // The content has to be on disk before the rename, or a crash could leave the target's name on
    // incomplete data.
    if (!flush_file(entry.temporary)) {
        error_ = reason("cannot write", entry.target);
        return false;
    }
    // A rename replaces its target in one step: no old file needs to wait aside.
    if (steps_.rename(entry.temporary, entry.target) != 0) {
        error_ = reason("cannot replace", entry.target);
        return false;
    }
    staged_.clear();
    return true;
}

bool StagedFiles::install_all() {
    const std::string record = folder_ + kCommitRecordName;
    // The record is written before the first rename, so nothing has been moved if this fails, and
    // commit() then deletes the temporaries.
    if (!write_commit_record(folder_, staged_, steps_, error_)) return false;
    if (!flush_all()) {
        undo(record);
        return false;
    }
    for (const StagedEntry& entry : staged_) {
        // The old file has to be moved first, since the second rename would otherwise overwrite
        // it.
        const bool moved_aside =
            entry.backup.empty() || steps_.rename(entry.target, entry.backup) == 0;
        if (!moved_aside || steps_.rename(entry.temporary, entry.target) != 0) {
            error_ = reason("cannot replace", entry.target);
            undo(record);
            return false;
        }
    }
    // The new files reach the disk before the record goes: its removal completes the commit.
    ::fsync(folder_fd_);
    if (steps_.remove(record) != 0) {
        error_ = reason("cannot remove", record);
        undo(record);
        return false;
    }
    // The commit is already complete here, so a backup that cannot be deleted does not turn it
    // into a failure.
    for (const StagedEntry& entry : staged_) {
        if (!entry.backup.empty()) steps_.remove(entry.backup);
    }
    staged_.clear();
    return true;
}

// Puts the old files back after a failed commit. What cannot be put back is left, with the
// temporary files and the record, to the next save into the folder.
void StagedFiles::undo(const std::string& record) {
    std::string failure;
    if (roll_back(staged_, steps_, failure)) {
        // The record goes last: removed sooner, an interruption would leave half-restored files
        // without it. A record that is already gone counts as removed.
        if (steps_.remove(record) == 0 || errno == ENOENT) {
            staged_.clear();
            return;
        }
        failure = reason("cannot remove", record);
    }
    error_ += "; " + failure + " (the next save into this folder puts the old files back)";
    staged_.clear();  // the temporary files stay: rolling back needs them
}

bool StagedFiles::commit() {
    bool committed = true;
    if (!staged_.empty()) {
        // choose_backups() runs for a single file too, because it also refuses a target that is a
        // directory.
        committed = choose_backups() && (staged_.size() == 1 ? install_one() : install_all());
    }
    // After success this only releases the lock; after a failure it also deletes the temporaries
    // still listed.
    discard();
    return committed;
}

void StagedFiles::discard() {
    for (const StagedEntry& entry : staged_)
        ::unlink(entry.temporary.c_str());
    staged_.clear();
    release_folder();
}

bool write_file_atomically(const std::string& path, std::string_view content, std::string& error) {
    StagedFiles files;
    const bool written = files.add(path, content) && files.commit();
    if (!written) error = files.error();
    return written;
}

}  // namespace velmora
