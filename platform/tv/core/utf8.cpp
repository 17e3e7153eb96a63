/*
 * Splits UTF-8 text into characters, encodes them and measures their columns. decode() is the
 * base: next(), length(), displayWidth() and truncateBytes() step forwards by the length it
 * reports, and prev() tries it at earlier offsets, so they agree on where characters begin.
 * Malformed input is no error: the offending byte becomes a one-byte character with a code page
 * 437 glyph. The functions share constant tables and keep no state between calls.
 */
#include "tv/core/utf8.h"

#include <array>

namespace tv::utf8 {
namespace {

// Glyphs of code page 437 for 0x80..0xFF.
constexpr std::array<char16_t, 128> kCp437High = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u' ',
};

// Glyphs of code page 437 for the control bytes 0x00..0x1F.
constexpr std::array<char16_t, 32> kCp437Low = {
    u' ', u'☺', u'☻', u'♥', u'♦', u'♣', u'♠', u'•', u'◘', u'○', u'◙', u'♂', u'♀', u'♪', u'♫', u'☼',
    u'►', u'◄', u'↕', u'‼', u'¶', u'§', u'▬', u'↨', u'↑', u'↓', u'→', u'←', u'∟', u'↔', u'▲', u'▼',
};

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Both ends belong to the range.
struct Range {
    char32_t first;
    char32_t last;
};

bool inRanges(char32_t ch, const Range* ranges, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (ch >= ranges[i].first && ch <= ranges[i].last) return true;
    }
    return false;
}

// Characters that take no column. width() skips the tables below 0x300 and in 0x2100..0x2DFF, so
// an entry added there has no effect unless that shortcut changes too.
constexpr Range kCombining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
    {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

// Characters that take two columns. The combining table is searched first, so a character in both
// would count as zero.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

}  // namespace

// The tables cover both ends of the byte range, the high one starting at 0x80, so byte 0x80 reads
// index 0, 'Ç'. In between, bytes stand for themselves except 0x7F, which has its own glyph.
char32_t cp437(unsigned char byte) {
    if (byte < 0x20) return kCp437Low[byte];
    if (byte == 0x7F) return U'⌂';
    if (byte < 0x80) return byte;
    return kCp437High[byte - 0x80];
}

// The lead byte fixes the length and gives the top bits; each further byte adds six. For E2 82 AC,
// ch goes from 2 to 0x82 to 0x20AC, the euro sign. A failed check returns length 1, so the bytes
// after the first are decoded afresh.
Decoded decode(std::string_view text, std::size_t pos) {
    const auto c0 = static_cast<unsigned char>(text[pos]);
    if (c0 < 0x80) return {c0, 1, true};
    std::size_t len = 0;
    char32_t ch = 0;
    // Smallest value that needs this many bytes. C0 80 would decode to 0, below 0x80, and is
    // refused as overlong.
    char32_t minimum = 0;
    if ((c0 & 0xE0) == 0xC0) {
        len = 2;
        ch = c0 & 0x1F;
        minimum = 0x80;
    } else if ((c0 & 0xF0) == 0xE0) {
        len = 3;
        ch = c0 & 0x0F;
        minimum = 0x800;
    } else if ((c0 & 0xF8) == 0xF0) {
        len = 4;
        ch = c0 & 0x07;
        minimum = 0x10000;
    } else {
        // Reached by a continuation byte with no lead before it (0x80..0xBF) and by 0xF8..0xFF.
        return {cp437(c0), 1, false};
    }
    // A sequence cut off by the end of the text falls back to one byte; the check also keeps the
    // loop below inside the text.
    if (pos + len > text.size()) return {cp437(c0), 1, false};
    for (std::size_t i = 1; i < len; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(c)) return {cp437(c0), 1, false};
        ch = (ch << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        return {cp437(c0), 1, false};
    }
    return {ch, len, true};
}

// The inverse of decode() for valid characters: 0x20AC lies below 0x10000 and is written as E2 82
// AC.
void append(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::string encode(char32_t ch) {
    std::string s;
    append(s, ch);
    return s;
}

// Control characters, 0 included, count as one column because the first test catches them.
int width(char32_t ch) {
    // Latin text, and the frames, shading and arrows every screen is drawn with: no table
    // below has an entry there.
    if (ch < 0x300 || (ch >= 0x2100 && ch < 0x2E80)) return 1;
    if (inRanges(ch, kCombining, std::size(kCombining))) return 0;
    if (inRanges(ch, kWide, std::size(kWide))) return 2;
    return 1;
}

int displayWidth(std::string_view text) {
    int columns = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded d = decode(text, pos);
        columns += width(d.ch);
        pos += d.length;
    }
    return columns;
}

// At or past the end the result stays at the text's size, which lets a stepping loop stop there.
std::size_t next(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    return pos + decode(text, pos).length;
}

// In "a€" with pos 4, four bytes back finds 'a' with length 1, which does not reach pos; three
// bytes back finds the euro sign with length 3, so the result is 1.
std::size_t prev(std::string_view text, std::size_t pos) {
    if (pos == 0) return 0;
    if (pos > text.size()) pos = text.size();
    // A character is at most 4 bytes; the longest valid sequence ending at pos wins, as it
    // does when the text is read forwards.
    for (std::size_t back = pos < 4 ? pos : 4; back >= 2; --back) {
        const Decoded d = decode(text, pos - back);
        if (d.valid && d.length == back) return pos - back;
    }
    // No longer sequence ends at pos, so the character before it is a single byte, ASCII or a lone
    // one.
    return pos - 1;
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos = next(text, pos)) ++count;
    return count;
}

// For "a€" and 3 bytes, 'a' ends at 1 and the euro sign at 4, so just "a" is kept. The result
// points into text and must not outlive its storage.
std::string_view truncateBytes(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t after = next(text, pos);
        if (after > maxBytes) break;
        pos = after;
    }
    return text.substr(0, pos);
}

}  // namespace tv::utf8
