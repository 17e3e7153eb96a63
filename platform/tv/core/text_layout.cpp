/*
 * Turns text into display rows by cutting it at newlines and wrapping the pieces to a width
 * counted in terminal columns, not bytes. LayoutText() strips the line ending and the centring
 * mark, then wrapLine() measures characters with the utf8 functions and appends rows carrying the
 * line's centred flag.
 */
#include "tv/core/text_layout.h"

#include "tv/core/utf8.h"

namespace tv {
namespace {

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

void wrapLine(std::string_view line, int width, bool centred, std::vector<TextRow>& rows) {
    // An empty line still yields a row, so blank lines keep their height.
    if (line.empty()) {
        rows.push_back({std::string(), centred});
        return;
    }
    while (!line.empty()) {
        std::size_t pos = 0;
        std::size_t fits = 0;  // bytes that fit in the width
        std::size_t lastBlank = std::string_view::npos;
        int column = 0;
        while (pos < line.size()) {
            const utf8::Decoded d = utf8::decode(line, pos);
            // A blank just past the edge is still a place to break.
            if (d.ch == U' ' && column <= width && pos > 0) lastBlank = pos;
            const int w = utf8::width(d.ch);
            if (column + w > width) break;
            column += w;
            pos += d.length;
            fits = pos;
        }
        if (pos >= line.size()) {
            rows.push_back({std::string(trimRight(line)), centred});
            return;
        }
        // With "hello world" and width 5, the blank at byte 5 is met at column 5 and becomes the
        // cut: "hello", then "world".
        std::size_t cut = lastBlank;
        // When not even the first character fits, as a wide one at width 1, it is taken whole so
        // that the loop advances.
        if (cut == std::string_view::npos) cut = fits > 0 ? fits : utf8::next(line, 0);
        rows.push_back({std::string(trimRight(line.substr(0, cut))), centred});
        line = trimLeft(line.substr(cut));
    }
}

}  // namespace

std::vector<TextRow> LayoutText(std::string_view text, int width) {
    std::vector<TextRow> rows;
    if (width < 1) width = 1;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const bool centred = !line.empty() && line.front() == '\x03';
        if (centred) line.remove_prefix(1);
        wrapLine(line, width, centred, rows);
        // The test follows the wrapping, so "a\n" gives a second, empty row and empty text gives
        // one row.
        if (end >= text.size()) break;
        start = end + 1;
    }
    return rows;
}

}  // namespace tv
