#include "support/journal_disks.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velmora::testing {

std::string journal_cannot_write(const std::string& reason) {
    return "The edit journal cannot be written (" + reason +
           "): edits since the last save are only in memory.";
}

DiskWrite FailingDisk::write() {
    return [this](int fd, const void* bytes, std::size_t count) -> ssize_t {
        if (const int error = error_.load()) {
            errno = error;
            return -1;
        }
        const long long budget = budget_.load();
        if (budget >= 0) {
            if (budget == 0) {
                errno = ENOSPC;
                return -1;
            }
            count = std::min<std::size_t>(count, static_cast<std::size_t>(budget));
            budget_ = budget - static_cast<long long>(count);
        }
        return ::write(fd, bytes, count);
    };
}

DiskWrite StuckDisk::write() {
    return [this](int fd, const void* bytes, std::size_t count) -> ssize_t {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_; });
        return ::write(fd, bytes, count);
    };
}

void StuckDisk::wait_until_entered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_; });
}

void StuckDisk::release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

}  // namespace velmora::testing
