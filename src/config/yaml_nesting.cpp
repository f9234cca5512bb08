#include "config/yaml_nesting.h"

#include <algorithm>
#include <vector>

namespace velmora {

namespace {

enum class BlockKind { Map, Sequence };

struct Block {
    std::size_t column;
    BlockKind kind;
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

bool ends_token(std::string_view line, std::size_t i) {
    return i >= line.size() || is_blank(line[i]);
}

// A '#' starts a comment at the start of a line or after a blank.
bool starts_comment(std::string_view line, std::size_t i) {
    return line[i] == '#' && (i == 0 || is_blank(line[i - 1]));
}

// Moves past the quoted text that starts at `i`; to the line end when it is not closed there.
std::size_t skip_quoted(std::string_view line, std::size_t i) {
    const char quote = line[i];
    for (++i; i < line.size(); ++i) {
        if (quote == '"' && line[i] == '\\') {
            ++i;
        } else if (line[i] == quote) {
            if (quote == '\'' && i + 1 < line.size() && line[i + 1] == '\'') {
                ++i;
            } else {
                return i + 1;
            }
        }
    }
    return line.size();
}

std::size_t skip_blanks(std::string_view line, std::size_t i) {
    while (i < line.size() && is_blank(line[i]))
        ++i;
    return i;
}

// Where the value of a "key: value" entry starting at `i` begins, or npos when the text is
// no key.
std::size_t value_of_key(std::string_view line, std::size_t i) {
    if (i < line.size() && (line[i] == '[' || line[i] == '{')) return std::string_view::npos;
    if (i < line.size() && (line[i] == '"' || line[i] == '\'')) i = skip_quoted(line, i);
    for (; i < line.size(); ++i) {
        if (starts_comment(line, i)) break;
        if (line[i] == ':' && ends_token(line, i + 1)) return skip_blanks(line, i + 1);
    }
    return std::string_view::npos;
}

class NestingScan {
  public:
    int deepest() const { return deepest_; }

    void line(std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t i = 0;
        if (flow_ == 0) {
            i = block_entry(line);
            if (i >= line.size() || (line[i] != '[' && line[i] != '{')) return;
        }
        flow(line, i);
    }

  private:
    // Opens the block collections the line's entry starts; returns where a flow collection
    // may begin.
    std::size_t block_entry(std::string_view line) {
        const std::size_t indent = skip_blanks(line, 0);
        if (indent >= line.size() || starts_comment(line, indent)) return line.size();
        if (indent == 0 && (line[0] == '%' || line.starts_with("---") || line.starts_with("...")))
            return line.size();
        std::size_t i = indent;
        bool first = true;
        while (i < line.size()) {
            const bool dash = line[i] == '-' && ends_token(line, i + 1);
            const std::size_t value = dash ? std::string_view::npos : value_of_key(line, i);
            if (!dash && value == std::string_view::npos) return i;  // a scalar or flow value
            enter(i, dash ? BlockKind::Sequence : BlockKind::Map, first);
            first = false;
            i = dash ? skip_blanks(line, i + 1) : value;
            if (!dash) return i;
        }
        return i;
    }

    // The entry at `column` belongs to the innermost open collection of its kind at that
    // column, or opens a new one inside the collection it is indented under.
    void enter(std::size_t column, BlockKind kind, bool starts_line) {
        if (starts_line) {
            while (!blocks_.empty() &&
                   (blocks_.back().column > column ||
                    (blocks_.back().column == column &&
                     blocks_.back().kind == BlockKind::Sequence && kind == BlockKind::Map))) {
                blocks_.pop_back();
            }
        }
        const bool sibling =
            !blocks_.empty() && blocks_.back().column == column && blocks_.back().kind == kind;
        if (!sibling) blocks_.push_back({column, kind});
        note_depth();
    }

    void flow(std::string_view line, std::size_t i) {
        while (i < line.size()) {
            const char c = line[i];
            if (c == '"' || c == '\'') {
                i = skip_quoted(line, i);
                continue;
            }
            if (starts_comment(line, i)) return;
            if (c == '[' || c == '{') {
                ++flow_;
                note_depth();
            } else if ((c == ']' || c == '}') && flow_ > 0) {
                if (--flow_ == 0) return;  // the rest of the line is outside any collection
            }
            ++i;
        }
    }

    void note_depth() { deepest_ = std::max(deepest_, static_cast<int>(blocks_.size()) + flow_); }

    std::vector<Block> blocks_;
    int flow_ = 0;
    int deepest_ = 0;
};

}  // namespace

int yaml_nesting_depth(std::string_view text) {
    NestingScan scan;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        scan.line(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return scan.deepest();
}

}  // namespace velmora
