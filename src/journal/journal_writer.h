#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "journal/unique_fd.h"

namespace velmora {

struct JournalWriterOptions {
    // Unsynced bytes reach the disk at most this long after they were written.
    std::chrono::milliseconds sync_interval{2000};
    // Bytes waiting for the writer thread; one more record than fits stops the journal. A
    // single record larger than this is taken when nothing waits.
    std::size_t queue_capacity = std::size_t{64} << 20;
    // write(2) unless set: lets tests fail writes as a full or broken disk does.
    std::function<ssize_t(int fd, const void* bytes, std::size_t count)> write;
    // Told once, on the thread that found it, when the journal stops recording: "The edit
    // journal cannot be written (No space left on device): edits since the last save are
    // only in memory."
    std::function<void(const std::string& message)> on_problem;
};

// Appends records to one journal file on a thread of its own, so that the threads that edit
// never wait on the disk: they hand over whole records (their checks still blank) through a
// bounded queue, and the writer thread fills in the checks, writes the records in order, calls
// fdatasync at most every sync interval while anything is unsynced, and at once when it stops.
// Once woken it waits for a lull of a millisecond (20 ms at most) before it writes, so a burst
// of edits costs the editing thread one wake-up and no competition for the processor. File
// operations (replace, remove, rename) go through the same queue, so they happen in the order they
// were asked for.
//
// When the queue overflows or a write or sync fails, the journal stops recording (further
// records are dropped) and on_problem is told once; replace() starts over and tries again.
class JournalWriter {
  public:
    explicit JournalWriter(JournalWriterOptions options);
    // Writes and syncs what was handed over, then closes the file.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Replaces whatever is at `path` with a file holding `header` and the record `base`, to
    // which later records are appended; recording starts again after a failure.
    void replace(std::filesystem::path path, std::string header, std::string base);
    // Goes on with the journal at `path`: later records are appended after its first `length`
    // bytes, and what follows them (a record cut short) is cut off. Recording starts again
    // after a failure.
    void resume(std::filesystem::path path, std::uint64_t length);
    // Appends the record `record` holds, leaving in its place a string to encode the next one
    // over (one the writer is done with, its bytes and room kept, when there is one).
    // False, and nothing queued, when the journal is not recording.
    bool append(std::string& record);
    // The current file is removed or renamed to `target`; nothing is recorded until replace().
    void remove();
    void rename_to(std::filesystem::path target);
    // Removes another file, such as a journal kept aside, in turn with the others.
    void remove_file(std::filesystem::path path);
    // Blocks until everything handed over so far is written and synced, or dropped by a failure.
    void flush();

    bool recording() const { return recording_.load(std::memory_order_relaxed); }
    // Sequence numbers: each call above that queues work takes the next one.
    std::uint64_t last_sequence() const;
    // Everything up to this number is on the disk: written and synced.
    std::uint64_t synced_sequence() const;

  private:
    enum class JobKind { Replace, Resume, Append, Remove, RenameTo, RemoveFile };
    struct Job {
        JobKind kind = JobKind::Append;
        std::string header;
        std::string bytes;  // a record
        std::filesystem::path path;
        std::uint64_t length = 0;  // of the file a Resume goes on with
        std::uint64_t sequence = 0;
        std::uint64_t generation = 0;
    };

    void queue(Job job);
    void run();
    // Waits for a lull in the records after waking, unless something cannot wait.
    void gather(std::unique_lock<std::mutex>& lock);
    void process(Job& job);
    void recycle(std::vector<Job>& batch);
    void replace_file(Job& job);
    bool write_all(const std::string& bytes, std::string& reason);
    void sync();
    // Stops recording for `generation` and tells on_problem, once per generation.
    void fail(std::uint64_t generation, const std::string& reason);
    void report_file_problem(const char* cannot, const std::filesystem::path& path, int error);

    JournalWriterOptions options_;

    mutable std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable settled_changed_;
    // Swapped whole with the writer's batch, so that both keep their room and handing over a
    // record allocates nothing once the journal runs.
    std::vector<Job> jobs_;
    std::size_t queued_bytes_ = 0;
    std::vector<std::string> spare_buffers_;
    std::size_t spare_bytes_ = 0;
    bool stopping_ = false;
    bool flush_wanted_ = false;
    bool writer_waiting_ = false;
    bool writer_gathering_ = false;
    // A generation runs from one replace() to the next; failures belong to one.
    std::uint64_t generation_ = 0;
    // Changed under the lock; read without it by recording().
    std::atomic<bool> recording_{false};
    std::uint64_t reported_generation_ = 0;
    std::uint64_t last_sequence_ = 0;
    std::uint64_t synced_sequence_ = 0;
    // Handed-over work that is on the disk or was dropped: what flush() waits for.
    std::uint64_t settled_sequence_ = 0;

    // The writer thread's own.
    std::vector<Job> batch_;
    UniqueFd fd_;
    std::filesystem::path path_;
    std::uint64_t file_generation_ = 0;
    std::uint64_t failed_generation_ = 0;
    bool unsynced_ = false;
    std::uint64_t written_sequence_ = 0;
    std::chrono::steady_clock::time_point last_sync_;

    std::thread thread_;  // last: it starts once everything above is in place
};

}  // namespace velmora
