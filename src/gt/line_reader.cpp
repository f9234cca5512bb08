/*
 * Splits a stream into lines without copying them: next() searches a buffer for a line feed and,
 * finding none, has fill() move the unread bytes to the front and read more behind them. The views
 * handed out point into that buffer, so each holds good until the following next() call.
 */
#include "gt/line_reader.h"

#include <cstring>

namespace velmora {

namespace {

// Must exceed kMaxLineLength + 1: were the buffer full of unread bytes, fill() would request zero
// bytes and take that for the end.
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

LineReader::LineReader(std::istream& in) : in_(in), buffer_(kBufferSize) {}

bool LineReader::fill() {
    if (at_end_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    in_.read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
    const std::size_t got = static_cast<std::size_t>(in_.gcount());
    end_ += got;
    if (got == 0) at_end_ = true;
    return got > 0;
}

LineReader::Status LineReader::next(std::string_view& line) {
    std::size_t searched = begin_;
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const void* feed = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
        std::size_t length = 0;
        if (feed != nullptr) {
            length = static_cast<const char*>(feed) - start;
            begin_ += length + 1;
        } else if (end_ - begin_ > kMaxLineLength + 1) {
            ++line_number_;
            return Status::TooLong;
        } else {
            const std::size_t pending = end_ - begin_;
            if (fill()) {
                // Bytes already searched are not scanned again.
                searched = begin_ + pending;
                continue;
            }
            if (pending == 0) return Status::End;
            // fill() may have moved the pending bytes, even when it read nothing.
            start = buffer_.data() + begin_;
            length = pending;
            begin_ = end_;
        }
        ++line_number_;
        if (length > 0 && start[length - 1] == '\r') --length;
        if (length > kMaxLineLength) return Status::TooLong;
        line = std::string_view(start, length);
        // A byte-order mark, as editors on Windows put before UTF-8 text, is no part of it.
        if (line_number_ == 1 && line.starts_with(kUtf8ByteOrderMark)) {
            line.remove_prefix(kUtf8ByteOrderMark.size());
        }
        return Status::Line;
    }
}

}  // namespace velmora
