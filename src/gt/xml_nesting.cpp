/*
 * Measures how deep the elements of an XML text nest in one forward scan, without recursion or a
 * tree. xml_nesting_depth jumps from one '<' to the next and picks a helper by the character that
 * follows. Each helper moves the shared pointer past its construct, or returns false where it
 * cannot go on, and the deepest level seen so far is then the result. The scans rely on the
 * terminating zero to stop.
 */
#include "gt/xml_nesting.h"

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool is_name_char(char c) {
    // The zero is excluded so that loops over names stop at the end of the text.
    return c != '\0' && !is_space(c) && c != '/' && c != '>' && c != '?';
}

bool is_attribute_name_char(char c) {
    return is_name_char(c) && c != '<' && c != '=' && c != '!';
}

void skip_space(const char*& p) {
    while (is_space(*p))
        ++p;
}

// Moves past `terminator`; false when the text ends first.
bool skip_past(const char*& p, const char* terminator) {
    const char* found = std::strstr(p, terminator);
    if (found == nullptr) return false;
    p = found + std::strlen(terminator);
    return true;
}

// After "<!DOCTYPE ": up to the closing '>', with bracketed parts skipped whole.
bool skip_doctype(const char*& p) {
    while (*p != '>') {
        if (*p == '\0') return false;
        if (*p++ != '[') continue;
        // Brackets may nest, and a '>' inside them does not end the DOCTYPE. The last ++p steps
        // over the closing ']'.
        for (int depth = 1; depth > 0; ++p) {
            if (*p == '\0') return false;
            if (*p == '[') ++depth;
            if (*p == ']') --depth;
        }
    }
    ++p;
    return true;
}

// After "<!": a comment, CDATA, DOCTYPE or another declaration.
bool skip_declaration(const char*& p) {
    if (std::strncmp(p, "!--", 3) == 0) {
        p += 3;
        return skip_past(p, "-->");
    }
    if (std::strncmp(p, "![CDATA[", 8) == 0) {
        p += 8;
        return skip_past(p, "]]>");
    }
    // Without white space after the word, the text is treated as any other declaration and ends at
    // the first '>'.
    if (std::strncmp(p, "!DOCTYPE", 8) == 0 && is_space(p[8])) {
        p += 9;
        return skip_doctype(p);
    }
    return skip_past(p, ">");
}

// After '<' of a start tag: its name and attributes. Sets `empty` for "/>".
bool skip_start_tag(const char*& p, bool& empty) {
    const char* name = p;
    while (is_name_char(*p))
        ++p;
    if (p == name) return false;
    skip_space(p);
    while (is_attribute_name_char(*p)) {
        while (is_attribute_name_char(*p))
            ++p;
        skip_space(p);
        if (*p++ != '=') return false;
        skip_space(p);
        const char quote = *p;
        if (quote != '\'' && quote != '"') return false;
        // When the closing quote is missing, the caller's pointer becomes null, so `p` must not be
        // used after false.
        p = std::strchr(p + 1, quote);
        if (p == nullptr) return false;
        ++p;
        skip_space(p);
    }
    empty = *p == '/';
    if (empty) ++p;
    if (*p != '>') return false;
    ++p;
    return true;
}

}  // namespace

int xml_nesting_depth(const char* p) {
    if (std::strncmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    int depth = 0;
    int deepest = 0;
    for (;;) {
        p = std::strchr(p, '<');
        if (p == nullptr) return deepest;
        ++p;
        // At depth 0 a closing tag goes to the last branch instead, where its empty name ends the
        // scan; `depth` thus never drops below zero.
        if (*p == '/' && depth > 0) {
            ++p;
            // The name is not compared with the opening one; any well-formed closing tag ends one
            // level.
            while (is_name_char(*p))
                ++p;
            skip_space(p);
            if (*p++ != '>') return deepest;
            --depth;
        } else if (*p == '?') {
            ++p;
            if (!skip_past(p, "?>")) return deepest;
        } else if (*p == '!') {
            if (!skip_declaration(p)) return deepest;
        } else {
            bool empty = false;
            // Counted before the tag is examined, so empty elements and a broken last tag count as
            // well: "<a><b/></a>" gives 2.
            ++depth;
            deepest = std::max(deepest, depth);
            if (!skip_start_tag(p, empty)) return deepest;
            if (empty) --depth;
        }
    }
}

}  // namespace velmora
