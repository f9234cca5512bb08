#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace velmora::testing {

// Write functions for an edit journal's writer that stand for disks in trouble.
using DiskWrite = std::function<ssize_t(int fd, const void* bytes, std::size_t count)>;

// What the journal says when it cannot write for `reason`.
std::string journal_cannot_write(const std::string& reason);

// A disk that fails as the test says: with an error number, or once a number of bytes is taken
// (a disk filling inside a record). It writes normally until told otherwise.
class FailingDisk {
  public:
    void fail_with(int error) { error_ = error; }
    // -1 takes any number of bytes again.
    void allow_bytes(long long bytes) { budget_ = bytes; }
    DiskWrite write();

  private:
    std::atomic<int> error_{0};
    std::atomic<long long> budget_{-1};
};

// A disk that takes nothing until the test lets it, so that records pile up in the queue.
class StuckDisk {
  public:
    DiskWrite write();
    void wait_until_entered();
    void release();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
};

}  // namespace velmora::testing
