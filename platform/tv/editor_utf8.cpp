/*
 * Finds where one editable unit ends and the next begins in a byte string that may hold malformed
 * UTF-8. The boundary functions and the decoder rest on sequenceLength, whose 0 means that the
 * byte stands alone, so stepping forward, stepping back and decoding agree on what one character
 * is. CR LF is handled in the boundary functions, before or apart from the UTF-8 test. Nothing is
 * stored between calls, and text is indexed without a check except where a function tests pos
 * itself.
 */
#include "editor_utf8.h"

namespace tv::editor_utf8 {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

// Needs pos < text.size(). The lead byte fixes the length and the smallest code point that length
// may carry: E0 80 80 decodes to 0, below 0x800, and so gives 0.
std::size_t sequenceLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t min = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - pos < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(c)) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not valid text.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

std::size_t nextBoundary(std::string_view text, std::size_t pos) {
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') return pos + 2;
    const std::size_t length = sequenceLength(text, pos);
    return pos + (length == 0 ? 1 : length);
}

// Tries ever longer sequences ending at pos. For E2 82 AC with pos 3, back 2 lands on 82, which is
// no lead; back 3 finds a sequence of length 3 and returns 0.
std::size_t prevBoundary(std::string_view text, std::size_t pos) {
    if (text[pos - 1] == '\n' && pos >= 2 && text[pos - 2] == '\r') return pos - 2;
    // A lead byte up to three bytes back whose sequence ends exactly here makes one character.
    for (std::size_t back = 2; back <= 4 && back <= pos; ++back) {
        if (!isContinuation(static_cast<unsigned char>(text[pos - back + 1]))) break;
        if (sequenceLength(text, pos - back) == back) return pos - back;
    }
    return pos - 1;
}

std::size_t floorBoundary(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    if (pos == 0) return 0;
    const auto c = static_cast<unsigned char>(text[pos]);
    if (!isContinuation(c)) return (c == '\n' && text[pos - 1] == '\r') ? pos - 1 : pos;
    // Only continuation bytes follow a lead, so a sequence covering pos starts at most 3 back.
    for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
        const std::size_t lead = pos - back;
        if (!isContinuation(static_cast<unsigned char>(text[lead]))) {
            // A length greater than back means the sequence reaches over pos; otherwise the byte
            // at pos is a stray unit and already a boundary.
            return sequenceLength(text, lead) > back ? lead : pos;
        }
    }
    return pos;
}

char32_t codePointAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = sequenceLength(text, pos);
    if (length <= 1) return lead;
    // The shift leaves the payload bits of the lead: 0x1F for length 2, 0x0F for 3 and 0x07 for 4.
    char32_t cp = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (text[pos + i] & 0x3F);
    return cp;
}

}  // namespace tv::editor_utf8
