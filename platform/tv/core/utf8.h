#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text on screen is UTF-8: a valid sequence is one character; any other byte >= 0x80 stands
// for itself and shows as its code page 437 glyph. Stored bytes are never rewritten.

namespace tv::utf8 {

struct Decoded {
    char32_t ch = 0;     // the character to show
    std::size_t length;  // bytes it takes in the text (at least 1 unless the text is empty)
    bool valid = true;   // false for a lone byte shown as its CP437 glyph
};

// Decodes the character at text[pos]; pos must be < text.size().
Decoded decode(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of ch.
void append(std::string& out, char32_t ch);
std::string encode(char32_t ch);

// The glyph that code page 437 shows for a byte (0x00..0xFF).
char32_t cp437(unsigned char byte);

// Columns a character takes on a terminal: 0 (combining marks), 1, or 2 (wide East Asian).
int width(char32_t ch);

// Columns the whole text takes.
int displayWidth(std::string_view text);

// Byte offset of the character after / before the one at pos (clamped to the text).
std::size_t next(std::string_view text, std::size_t pos);
std::size_t prev(std::string_view text, std::size_t pos);

// Number of characters (as decode() splits them).
std::size_t length(std::string_view text);

// The longest prefix of text that has at most maxBytes bytes and ends on a character boundary.
std::string_view truncateBytes(std::string_view text, std::size_t maxBytes);

}  // namespace tv::utf8
