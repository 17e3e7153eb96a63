#pragma once

#include <cstddef>
#include <string_view>

namespace tv {

// Character units of editable text: a valid UTF-8 sequence is one character, any other byte is a
// character of its own (shown as its CP437 glyph), and CR LF is one line break.
namespace editor_utf8 {

// Length of the valid UTF-8 sequence starting at pos, or 0 when the bytes there are not one.
std::size_t sequenceLength(std::string_view text, std::size_t pos);

// Position after the character (or CR LF pair) that starts at pos; pos must be < text.size().
std::size_t nextBoundary(std::string_view text, std::size_t pos);

// Position of the character (or CR LF pair) that ends at pos; pos must be > 0.
std::size_t prevBoundary(std::string_view text, std::size_t pos);

// The nearest character boundary at or before pos.
std::size_t floorBoundary(std::string_view text, std::size_t pos);

// Code point of the character at pos: the decoded sequence, or the byte itself.
char32_t codePointAt(std::string_view text, std::size_t pos);

inline bool isLineBreakByte(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace editor_utf8
}  // namespace tv
