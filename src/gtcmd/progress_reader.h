#pragma once

#include <array>
#include <functional>
#include <streambuf>

namespace velmora {

// A read-only stream buffer over another one that reports after each chunk how many bytes
// were read so far, so that a long load can show its progress.
class ProgressReader : public std::streambuf {
  public:
    using Report = std::function<void(long long bytes_read)>;

    ProgressReader(std::streambuf& source, Report report)
        : source_(source), report_(std::move(report)) {}

  protected:
    int_type underflow() override {
        const std::streamsize got = source_.sgetn(chunk_.data(), chunk_.size());
        if (got <= 0) return traits_type::eof();
        bytes_read_ += got;
        report_(bytes_read_);
        setg(chunk_.data(), chunk_.data(), chunk_.data() + got);
        return traits_type::to_int_type(chunk_[0]);
    }

  private:
    std::streambuf& source_;
    Report report_;
    std::array<char, 1 << 16> chunk_{};
    long long bytes_read_ = 0;
};

}  // namespace velmora
