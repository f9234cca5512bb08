#pragma once

#include <istream>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Reads a text stream line by line through one fixed buffer. A UTF-8 byte-order mark at the
// start and a CR right before the line feed are dropped, and a last line without a line end is
// still delivered.
class LineReader {
  public:
    // Longest line accepted, without its line end.
    static constexpr std::size_t kMaxLineLength = 1023;

    enum class Status { Line, End, TooLong };

    explicit LineReader(std::istream& in);

    // The next line (a view valid until the next call), End after the last one, or TooLong
    // for a line of more than kMaxLineLength characters.
    Status next(std::string_view& line);
    // 1-based number of the line last delivered or refused.
    long long line_number() const { return line_number_; }

  private:
    bool fill();

    std::istream& in_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool at_end_ = false;
    long long line_number_ = 0;
};

}  // namespace velmora
