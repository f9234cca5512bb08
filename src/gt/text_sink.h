#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

// Takes the text of a ground-truth file piece by piece, so that a large file is never held
// whole; returns false when it cannot take a piece (the writer then stops).
using TextSink = std::function<bool(std::string_view piece)>;

// Gathers a writer's text in one fixed buffer and hands it to a sink in pieces of about
// kPieceSize bytes.
class PieceBuffer {
  public:
    static constexpr std::size_t kPieceSize = 1 << 20;

    explicit PieceBuffer(const TextSink& sink);

    // Room for `bytes` more characters at the returned position; advance() then marks
    // what was written. Both stay valid until the next call.
    char* room(std::size_t bytes);
    void advance(char* end) { used_ = static_cast<std::size_t>(end - data_.get()); }
    void append(std::string_view text);
    // Hands the text over once it is a full piece; false when the sink refused it.
    bool flush_if_full() { return used_ < kPieceSize || flush(); }
    // Hands over the rest.
    bool flush();

  private:
    const TextSink& sink_;
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

// A sink that appends every piece to `text`.
inline TextSink append_to(std::string& text) {
    return [&text](std::string_view piece) {
        text += piece;
        return true;
    };
}

}  // namespace velmora
