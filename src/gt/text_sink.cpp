#include "gt/text_sink.h"

#include <algorithm>
#include <cstring>

namespace velmora {

PieceBuffer::PieceBuffer(const TextSink& sink) : sink_(sink) {}

char* PieceBuffer::room(std::size_t bytes) {
    if (used_ + bytes > capacity_) {
        // Geometric growth: a frame whose text passes the piece size grows the buffer a few
        // times, not once per line.
        const std::size_t capacity = std::max({kPieceSize * 2, used_ + bytes, capacity_ * 2});
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (used_ > 0) std::memcpy(grown.get(), data_.get(), used_);
        data_ = std::move(grown);
        capacity_ = capacity;
    }
    return data_.get() + used_;
}

void PieceBuffer::append(std::string_view text) {
    char* at = room(text.size());
    text.copy(at, text.size());
    advance(at + text.size());
}

bool PieceBuffer::flush() {
    if (used_ == 0) return true;
    const bool taken = sink_(std::string_view(data_.get(), used_));
    used_ = 0;
    return taken;
}

}  // namespace velmora
