#include "gt/staged_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

namespace velmora {

namespace {

std::string reason(const std::string& action, const std::string& path) {
    return action + " " + path + ": " + std::strerror(errno);
}

// A name beside `target` that no other writer of this process or another one uses.
std::string temporary_name(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    const std::filesystem::path path(target);
    std::string name(".");
    name += path.filename().string();
    for (const unsigned part : {static_cast<unsigned>(getpid()), salt, counter++}) {
        name += '.';
        name += std::to_string(part);
    }
    name += ".tmp";
    return (path.parent_path() / name).string();
}

bool write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// fsync of one file, or with `whole_file_system` syncfs of the file system holding `path`.
bool flush_path(const std::string& path, bool whole_file_system) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = (whole_file_system ? ::syncfs(fd) : ::fsync(fd)) == 0;
    ::close(fd);
    return flushed;
}

template <typename Entries>
std::set<std::string> folders_of(const Entries& entries) {
    std::set<std::string> folders;
    for (const auto& entry : entries) {
        const std::filesystem::path parent = std::filesystem::path(entry.target).parent_path();
        folders.insert(parent.empty() ? std::string(".") : parent.string());
    }
    return folders;
}

}  // namespace

StagedFiles::~StagedFiles() {
    discard();
}

bool StagedFiles::add(const std::string& path, std::string_view content) {
    return add(path, [content](const TextSink& sink) { return sink(content); });
}

bool StagedFiles::add(const std::string& path,
                      const std::function<bool(const TextSink&)>& produce) {
    error_.clear();
    const std::string temporary = temporary_name(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error_ = reason("cannot create", path);
        return false;
    }
    staged_.push_back({temporary, path});
    bool written = true;
    const bool produced = produce([&](std::string_view piece) {
        written = written && write_all(fd, piece);
        return written;
    });
    if (!written) error_ = reason("cannot write", path);
    if (::close(fd) != 0 && written) {
        error_ = reason("cannot write", path);
        written = false;
    }
    if (produced && written) return true;
    ::unlink(temporary.c_str());
    staged_.pop_back();
    return false;
}

bool StagedFiles::flush_all() {
    if (staged_.size() == 1) {
        if (flush_path(staged_.front().temporary, false)) return true;
        error_ = reason("cannot write", staged_.front().target);
        return false;
    }
    // One flush per file system is far cheaper than one per small file.
    for (const std::string& folder : folders_of(staged_)) {
        if (!flush_path(folder, true)) {
            error_ = reason("cannot write", staged_.front().target);
            return false;
        }
    }
    return true;
}

bool StagedFiles::commit() {
    if (staged_.empty()) return true;
    if (!flush_all()) {
        discard();
        return false;
    }
    std::size_t renamed = 0;
    for (; renamed < staged_.size(); ++renamed) {
        const Entry& entry = staged_[renamed];
        if (std::rename(entry.temporary.c_str(), entry.target.c_str()) != 0) {
            error_ = reason("cannot replace", entry.target);
            break;
        }
    }
    staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(renamed));
    if (!staged_.empty()) {
        discard();
        return false;
    }
    return true;
}

void StagedFiles::discard() {
    for (const Entry& entry : staged_)
        ::unlink(entry.temporary.c_str());
    staged_.clear();
}

bool write_file_atomically(const std::string& path, std::string_view content, std::string& error) {
    StagedFiles files;
    const bool written = files.add(path, content) && files.commit();
    if (!written) error = files.error();
    return written;
}

}  // namespace velmora
