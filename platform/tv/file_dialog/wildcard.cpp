#include "tv/file_dialog/wildcard.h"

#include <cstddef>

#include "tv/core/utf8.h"

namespace tv {

namespace {

// Length in bytes of the character at pos (a UTF-8 sequence or a single byte).
std::size_t charLength(std::string_view text, std::size_t pos) {
    return utf8::decode(text, pos).length;
}

// The character at pos; a byte that is not valid UTF-8 stands for itself.
char32_t charAt(std::string_view text, std::size_t pos) {
    const utf8::Decoded d = utf8::decode(text, pos);
    return d.valid ? d.ch : static_cast<unsigned char>(text[pos]);
}

// Matches the bracket expression starting at pattern[p] == '[' against the character c.
// Gives the position after the expression, or npos when the bracket is not closed (then the
// '[' is an ordinary character).
std::size_t matchBracket(std::string_view pattern, std::size_t p, char32_t c, bool& matched) {
    std::size_t at = p + 1;
    bool negate = false;
    if (at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^')) {
        negate = true;
        ++at;
    }
    bool found = false;
    bool first = true;
    while (at < pattern.size() && (first || pattern[at] != ']')) {
        first = false;
        const char32_t low = charAt(pattern, at);
        at += charLength(pattern, at);
        char32_t high = low;
        if (at + 1 < pattern.size() && pattern[at] == '-' && pattern[at + 1] != ']') {
            high = charAt(pattern, at + 1);
            at += 1 + charLength(pattern, at + 1);
        }
        if (c >= low && c <= high) found = true;
    }
    if (at >= pattern.size()) return std::string_view::npos;
    matched = found != negate;
    return at + 1;
}

bool matchFrom(std::string_view pattern, std::size_t p, std::string_view name, std::size_t n) {
    // Iterative matching with one backtrack point for the last '*': linear in practice.
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        bool advanced = false;
        if (p < pattern.size()) {
            const char pc = pattern[p];
            if (pc == '?') {
                n += charLength(name, n);
                ++p;
                advanced = true;
            } else if (pc == '[') {
                bool matched = false;
                const std::size_t next = matchBracket(pattern, p, charAt(name, n), matched);
                if (next == std::string_view::npos) {
                    if (name[n] == '[') {
                        ++n;
                        ++p;
                        advanced = true;
                    }
                } else if (matched) {
                    n += charLength(name, n);
                    p = next;
                    advanced = true;
                }
            } else {
                std::size_t literal = p;
                if (pc == '\\' && p + 1 < pattern.size()) literal = p + 1;
                if (pattern[literal] == name[n]) {
                    p = literal + 1;
                    ++n;
                    advanced = true;
                }
            }
        }
        if (advanced) continue;
        if (starP == std::string_view::npos) return false;
        starN += charLength(name, starN);
        n = starN;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    if (!name.empty() && name[0] == '.' && (pattern.empty() || pattern[0] != '.')) return false;
    return matchFrom(pattern, 0, name, 0);
}

bool hasWildcard(std::string_view text) {
    return text.find_first_of("*?[") != std::string_view::npos;
}

}  // namespace tv
