/*
 * Divides UTF-8 text into the units the cursor steps over: a character with the combining marks
 * after it, or a line break, CR LF being one. nextBoundary and prevBoundary step from one boundary
 * to another, floorBoundary brings any offset back to one, and unitColumns measures a unit on the
 * screen.
 */
#include "tv/editor/editor_utf8.h"

#include "tv/core/utf8.h"

namespace tv::editor_utf8 {

namespace {

// A combining mark that joins the unit before it.
bool isMarkAt(std::string_view text, std::size_t pos) {
    // Marks start at U+0300, whose first byte is 0xCC: most bytes are ruled out at once.
    if (static_cast<unsigned char>(text[pos]) < 0xCC) return false;
    const utf8::Decoded d = utf8::decode(text, pos);
    return d.valid && d.ch >= 0x300 && utf8::width(d.ch) == 0;
}

// The boundary of single characters at or before pos, marks not joined.
std::size_t floorCharacter(std::string_view text, std::size_t pos) {
    // A character has at most 4 bytes, so its start is at most 3 back. For a 3-byte character at 4
    // and pos 6, the decode at 4 has length 3, more than back 2, and gives 4.
    for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
        const utf8::Decoded d = utf8::decode(text, pos - back);
        if (d.valid && d.length > back) return pos - back;
    }
    return pos;
}

}  // namespace

std::size_t nextBoundary(std::string_view text, std::size_t pos) {
    if (isLineBreakByte(text[pos])) {
        return (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? pos + 2
                                                                                     : pos + 1;
    }
    std::size_t at = utf8::next(text, pos);
    while (at < text.size() && isMarkAt(text, at)) at = utf8::next(text, at);
    return at;
}

// Reads the byte before pos, so pos must be above 0.
std::size_t prevBoundary(std::string_view text, std::size_t pos) {
    if (text[pos - 1] == '\n' && pos >= 2 && text[pos - 2] == '\r') return pos - 2;
    std::size_t at = utf8::prev(text, pos);
    // A mark straight after a line break has nothing to join and stays a unit of its own.
    while (at > 0 && isMarkAt(text, at) && !isLineBreakByte(text[at - 1])) {
        at = utf8::prev(text, at);
    }
    return at;
}

std::size_t floorBoundary(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    if (pos == 0) return 0;
    if (text[pos] == '\n' && text[pos - 1] == '\r') return pos - 1;
    std::size_t at = floorCharacter(text, pos);
    while (at > 0 && isMarkAt(text, at) && !isLineBreakByte(text[at - 1])) {
        at = utf8::prev(text, at);
    }
    return at;
}

int unitColumns(std::string_view text, std::size_t pos, int column) {
    // The width depends on the column, which must count from the line start: a tab at a stop takes
    // kTabWidth columns, one just before a stop takes 1.
    if (text[pos] == '\t') return kTabWidth - column % kTabWidth;
    if (static_cast<unsigned char>(text[pos]) < 0x80) return 1;
    const utf8::Decoded d = utf8::decode(text, pos);
    return d.valid && utf8::width(d.ch) == 2 ? 2 : 1;
}

}  // namespace tv::editor_utf8
