#include "journal/journal_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

// The lock is on the file the name stands for, not on one a holder removed while it was
// being locked.
bool names_locked_file(int fd, const std::filesystem::path& path) {
    struct stat locked {};
    struct stat named {};
    return ::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
           locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

}  // namespace

JournalLock::JournalLock(const std::filesystem::path& journal) : path_(journal) {
    path_ += ".lock";
    for (int attempt = 0; attempt < 3; ++attempt) {
        UniqueFd fd(::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            error_ = std::strerror(errno);
            return;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                state_ = State::HeldElsewhere;
            } else {
                error_ = std::strerror(errno);
            }
            return;
        }
        if (names_locked_file(fd.get(), path_)) {
            fd_ = std::move(fd);
            state_ = State::Held;
            return;
        }
    }
    error_ = "its lock file keeps being replaced";
}

JournalLock::~JournalLock() {
    if (fd_.valid()) ::unlink(path_.c_str());
}

}  // namespace velmora
