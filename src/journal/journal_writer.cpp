#include "journal/journal_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "journal/journal_location.h"
#include "journal/journal_record.h"

namespace velmora {

namespace {

JournalWriterOptions with_defaults(JournalWriterOptions options) {
    if (!options.write)
        options.write = [](int fd, const void* bytes, std::size_t count) {
            return ::write(fd, bytes, count);
        };
    return options;
}

std::string cannot_write(const std::string& reason) {
    return "The edit journal cannot be written (" + reason +
           "): edits since the last save are only in memory.";
}

std::string error_text(int error) {
    return std::strerror(error);
}

// Makes a rename in `folder` last through a power cut; where the folder cannot be synced, the
// rename stands as well as the file system keeps it.
void sync_folder(const std::filesystem::path& folder) {
    const UniqueFd directory(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) ::fsync(directory.get());
}

// Once woken, the writer waits for a lull in the records (or at most the hold time) before it
// writes: while the user edits in a burst, it leaves the processor and memory to the editing
// thread. A record is on its way to the file at most the hold time after it was made.
constexpr auto kLullTime = std::chrono::milliseconds(1);
constexpr auto kLongestHold = std::chrono::milliseconds(20);
// Room kept for reuse: enough for the records of a burst, so that the editing thread does not
// take fresh memory (and its page faults) for each, but no buffer so large that it holds on to
// a tracking pass's room.
constexpr std::size_t kSpareBytes = std::size_t{8} << 20;
constexpr std::size_t kLargestSpareBuffer = std::size_t{1} << 20;

}  // namespace

JournalWriter::JournalWriter(JournalWriterOptions options)
    : options_(with_defaults(std::move(options))),
      last_sync_(std::chrono::steady_clock::now() - options_.sync_interval),
      thread_([this] { run(); }) {}

JournalWriter::~JournalWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_ready_.notify_one();
    thread_.join();
}

void JournalWriter::replace(std::filesystem::path path, std::string header, std::string base) {
    std::unique_lock lock(mutex_);
    ++generation_;
    recording_ = true;
    Job job;
    job.kind = JobKind::Replace;
    job.header = std::move(header);
    job.bytes = std::move(base);
    job.path = std::move(path);
    queue(std::move(job));
}

void JournalWriter::resume(std::filesystem::path path, std::uint64_t length) {
    std::unique_lock lock(mutex_);
    ++generation_;
    recording_ = true;
    Job job;
    job.kind = JobKind::Resume;
    job.path = std::move(path);
    job.length = length;
    queue(std::move(job));
}

bool JournalWriter::append(std::string& record) {
    std::unique_lock lock(mutex_);
    if (!recording_) return false;
    if (queued_bytes_ > 0 && queued_bytes_ + record.size() > options_.queue_capacity) {
        // What is queued still reaches the file: the journal keeps the edits up to here.
        recording_ = false;
        const bool report = reported_generation_ != generation_;
        reported_generation_ = generation_;
        lock.unlock();
        if (report && options_.on_problem)
            options_.on_problem(cannot_write("the disk does not keep up"));
        return false;
    }
    Job job;
    job.kind = JobKind::Append;
    job.bytes = std::move(record);
    queue(std::move(job));
    record = std::string();
    if (!spare_buffers_.empty()) {
        record = std::move(spare_buffers_.back());
        spare_buffers_.pop_back();
        spare_bytes_ -= record.capacity();
    }
    return true;
}

void JournalWriter::remove() {
    std::lock_guard lock(mutex_);
    recording_ = false;
    Job job;
    job.kind = JobKind::Remove;
    queue(std::move(job));
}

void JournalWriter::rename_to(std::filesystem::path target) {
    std::lock_guard lock(mutex_);
    recording_ = false;
    Job job;
    job.kind = JobKind::RenameTo;
    job.path = std::move(target);
    queue(std::move(job));
}

void JournalWriter::remove_file(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    Job job;
    job.kind = JobKind::RemoveFile;
    job.path = std::move(path);
    queue(std::move(job));
}

// Called with the lock held. The writer is woken only when it sleeps: while it works it looks
// at the queue again before it sleeps.
void JournalWriter::queue(Job job) {
    job.sequence = ++last_sequence_;
    job.generation = generation_;
    queued_bytes_ += job.bytes.size();
    jobs_.push_back(std::move(job));
    if (writer_waiting_ || (writer_gathering_ && queued_bytes_ >= options_.queue_capacity / 2))
        work_ready_.notify_one();
}

void JournalWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = last_sequence_;
    flush_wanted_ = true;
    work_ready_.notify_one();
    settled_changed_.wait(lock, [&] { return settled_sequence_ >= target; });
}

std::uint64_t JournalWriter::last_sequence() const {
    std::lock_guard lock(mutex_);
    return last_sequence_;
}

std::uint64_t JournalWriter::synced_sequence() const {
    std::lock_guard lock(mutex_);
    return synced_sequence_;
}

void JournalWriter::gather(std::unique_lock<std::mutex>& lock) {
    writer_gathering_ = true;
    const auto give_up = std::chrono::steady_clock::now() + kLongestHold;
    const auto cannot_wait = [&] {
        return stopping_ || flush_wanted_ || queued_bytes_ >= options_.queue_capacity / 2;
    };
    for (;;) {
        const std::uint64_t seen = last_sequence_;
        const auto until = std::min(give_up, std::chrono::steady_clock::now() + kLullTime);
        if (work_ready_.wait_until(lock, until, cannot_wait)) break;
        if (last_sequence_ == seen || std::chrono::steady_clock::now() >= give_up) break;
    }
    writer_gathering_ = false;
}

void JournalWriter::run() {
    // Named so that tools listing the program's threads tell it from the editing threads.
    ::pthread_setname_np(::pthread_self(), "edit-journal");
    std::unique_lock lock(mutex_);
    bool woken = false;
    for (;;) {
        if (!jobs_.empty()) {
            if (woken) gather(lock);
            woken = false;
            batch_.swap(jobs_);
            queued_bytes_ = 0;
            lock.unlock();
            for (Job& job : batch_)
                process(job);
            recycle(batch_);
            batch_.clear();
            lock.lock();
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (unsynced_ &&
            (stopping_ || flush_wanted_ || now - last_sync_ >= options_.sync_interval)) {
            lock.unlock();
            sync();
            lock.lock();
            continue;
        }
        if (!unsynced_) {
            settled_sequence_ = written_sequence_;
            flush_wanted_ = false;
            settled_changed_.notify_all();
            if (stopping_) break;
        }
        writer_waiting_ = true;
        if (unsynced_) {
            work_ready_.wait_until(lock, last_sync_ + options_.sync_interval);
        } else {
            work_ready_.wait(lock);
        }
        writer_waiting_ = false;
        woken = true;
    }
    lock.unlock();
    fd_.reset();
}

// Gives the written records' buffers back for reuse. The lock is held only to hand them over,
// not while they are gathered, so the editing thread is not kept waiting.
void JournalWriter::recycle(std::vector<Job>& batch) {
    std::vector<std::string> spare;
    std::size_t spare_bytes = 0;
    {
        std::lock_guard lock(mutex_);
        spare_bytes = spare_bytes_;
    }
    for (Job& job : batch) {
        const std::size_t room = job.bytes.capacity();
        if (job.kind != JobKind::Append || room > kLargestSpareBuffer ||
            spare_bytes + room > kSpareBytes)
            continue;
        spare_bytes += room;
        spare.push_back(std::move(job.bytes));
    }
    std::lock_guard lock(mutex_);
    for (std::string& buffer : spare) {
        spare_bytes_ += buffer.capacity();
        spare_buffers_.push_back(std::move(buffer));
    }
}

void JournalWriter::process(Job& job) {
    written_sequence_ = job.sequence;
    std::string reason;
    switch (job.kind) {
        case JobKind::Replace:
            replace_file(job);
            break;
        case JobKind::Resume:
            fd_.reset();
            unsynced_ = false;
            path_ = job.path;
            file_generation_ = job.generation;
            fd_ = UniqueFd(::open(path_.c_str(), O_WRONLY | O_CLOEXEC));
            if (!fd_.valid() || ::ftruncate(fd_.get(), static_cast<off_t>(job.length)) != 0 ||
                ::lseek(fd_.get(), 0, SEEK_END) < 0) {
                fail(job.generation, error_text(errno));
            }
            break;
        case JobKind::Append:
            if (!fd_.valid() || job.generation != file_generation_ ||
                job.generation == failed_generation_)
                break;  // the journal stopped recording before this record
            seal_record(job.bytes.data(), job.bytes.size());
            if (!write_all(job.bytes, reason)) fail(job.generation, reason);
            break;
        case JobKind::Remove:
            fd_.reset();
            unsynced_ = false;
            if (!path_.empty() && ::unlink(path_.c_str()) != 0)
                report_file_problem("removed", path_, errno);
            path_.clear();
            break;
        case JobKind::RenameTo:
            if (unsynced_) sync();
            fd_.reset();
            unsynced_ = false;
            if (!path_.empty() && ::rename(path_.c_str(), job.path.c_str()) != 0)
                report_file_problem("kept aside", path_, errno);
            path_.clear();
            break;
        case JobKind::RemoveFile:
            if (::unlink(job.path.c_str()) != 0) report_file_problem("removed", job.path, errno);
            break;
    }
}

// The new file is written and synced beside the old one and then put in its place, so that a
// program or machine dying meanwhile leaves the old journal whole, never a cut one: the old may
// hold work the new one takes over (a crop keeps the edits of the frames it keeps).
void JournalWriter::replace_file(Job& job) {
    fd_.reset();
    unsynced_ = false;
    path_ = job.path;
    file_generation_ = job.generation;
    seal_record(job.bytes.data(), job.bytes.size());
    const std::filesystem::path staging = staging_path(path_);
    fd_ = UniqueFd(::open(staging.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    std::string reason;
    if (!fd_.valid()) {
        fail(job.generation, error_text(errno));
        return;
    }
    if (!write_all(job.header, reason) || !write_all(job.bytes, reason)) {
        fail(job.generation, reason);
        ::unlink(staging.c_str());
        return;
    }
    sync();
    if (!fd_.valid()) {  // the sync failed and said so
        ::unlink(staging.c_str());
        return;
    }
    if (::rename(staging.c_str(), path_.c_str()) != 0) {
        fail(job.generation, error_text(errno));
        ::unlink(staging.c_str());
        return;
    }
    sync_folder(path_.parent_path());
}

bool JournalWriter::write_all(const std::string& bytes, std::string& reason) {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = options_.write(fd_.get(), next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            reason = error_text(errno);
            return false;
        }
        if (written == 0) {
            reason = "the disk took no bytes";
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    unsynced_ = true;
    return true;
}

void JournalWriter::sync() {
    unsynced_ = false;
    last_sync_ = std::chrono::steady_clock::now();
    if (!fd_.valid()) return;
    int result;
    do {
        result = ::fdatasync(fd_.get());
    } while (result != 0 && errno == EINTR);
    // A device that cannot sync (EINVAL, EROFS) keeps what it was given as well as it can.
    if (result != 0 && errno != EINVAL && errno != EROFS) {
        fail(file_generation_, error_text(errno));
        return;
    }
    std::lock_guard lock(mutex_);
    synced_sequence_ = written_sequence_;
}

// A journal already gone is no problem; one that cannot be removed or renamed stays where a
// later open finds it, so the caller hears of it.
void JournalWriter::report_file_problem(const char* cannot, const std::filesystem::path& path,
                                        int error) {
    if (error == ENOENT || !options_.on_problem) return;
    options_.on_problem("The edit journal " + path.string() + " cannot be " + cannot + " (" +
                        error_text(error) + ").");
}

void JournalWriter::fail(std::uint64_t generation, const std::string& reason) {
    fd_.reset();
    unsynced_ = false;
    failed_generation_ = generation;
    bool report = false;
    {
        std::lock_guard lock(mutex_);
        if (generation == generation_) recording_ = false;
        report = reported_generation_ != generation;
        reported_generation_ = generation;
    }
    if (report && options_.on_problem) options_.on_problem(cannot_write(reason));
}

}  // namespace velmora
