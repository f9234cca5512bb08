#include "view/canvas.h"

#include <atomic>

namespace velmora {

namespace {

// True when no Mat header outside the canvas refers to the buffer's pixels. Other threads
// only ever drop references to a buffer they were handed, so a free buffer stays free.
bool held_only_here(cv::Mat& buffer) {
    if (buffer.u == nullptr) return true;
    return std::atomic_ref<int>(buffer.u->refcount).load(std::memory_order_acquire) == 1;
}

}  // namespace

cv::Mat& Canvas::make_from(const cv::Mat& image) {
    std::size_t chosen = kBuffers;
    for (std::size_t step = 1; step <= kBuffers; ++step) {
        const std::size_t index = (current_ + step) % kBuffers;
        if (held_only_here(buffers_[index])) {
            chosen = index;
            break;
        }
    }
    if (chosen == kBuffers) {
        // Every buffer is still held elsewhere: let go of the next one (its holder keeps the
        // pixels alive) and draw on fresh memory.
        chosen = (current_ + 1) % kBuffers;
        buffers_[chosen].release();
    }
    current_ = chosen;
    image.copyTo(buffers_[current_]);  // re-uses the pixels when size and type match
    return buffers_[current_];
}

}  // namespace velmora
