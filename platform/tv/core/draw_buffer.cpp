/*
 * Fills a row of cells from characters, UTF-8 strings and strings that mark their hot letter with
 * tildes. Writing goes through cell(), which lengthens the row as needed; MoveCStr cuts its text
 * at the tildes and hands each piece to MoveStr. Text is measured in screen columns, so a wide
 * character counts as two.
 */
#include "tv/core/draw_buffer.h"

#include <cctype>

#include "tv/core/utf8.h"

namespace tv {
namespace {

char32_t printable(char32_t ch) {
    if (ch < 0x20 || ch == 0x7F) return utf8::cp437(static_cast<unsigned char>(ch));
    return ch;
}

}  // namespace

// Grows the row with blanks up to indent. A negative indent must be kept out beforehand, as the
// cast would make it a huge index.
TCell& TDrawBuffer::cell(int indent) {
    const auto index = static_cast<std::size_t>(indent);
    if (index >= cells_.size()) cells_.resize(index + 1, TCell{U' ', 0, Attr::Desktop});
    return cells_[index];
}

TCell TDrawBuffer::At(int indent) const {
    if (indent < 0 || static_cast<std::size_t>(indent) >= cells_.size()) return TCell{};
    return cells_[static_cast<std::size_t>(indent)];
}

void TDrawBuffer::MoveChar(int indent, char32_t ch, Attr attr, int count) {
    // The part left of column 0 is cut off: indent -2 with count 5 writes columns 0 to 2.
    if (indent < 0) {
        count += indent;
        indent = 0;
    }
    for (int i = 0; i < count; ++i) {
        TCell& c = cell(indent + i);
        // A ch of 0 changes only the attribute and keeps the text.
        if (ch != 0) {
            c.ch = printable(ch);
            c.mark = 0;
        }
        c.attr = attr;
    }
}

int TDrawBuffer::MoveStr(int indent, std::string_view text, Attr attr, int maxColumns,
                         int skipColumns) {
    int written = 0;
    int column = 0;  // column within the text
    for (std::size_t pos = 0; pos < text.size() && written < maxColumns;) {
        const utf8::Decoded d = utf8::decode(text, pos);
        pos += d.length;
        const char32_t ch = printable(d.ch);
        const int w = utf8::width(ch);
        if (w == 0) {
            // A combining mark sits on the character before it.
            if (written > 0 && column > skipColumns) cell(indent + written - 1).mark = ch;
            continue;
        }
        const int start = column;
        column += w;
        if (start < skipColumns) {
            // A wide character cut by the left edge shows as a blank.
            if (column > skipColumns) {
                cell(indent + written) = TCell{U' ', 0, attr};
                ++written;
            }
            continue;
        }
        // With one column left, a wide character does not fit: a blank fills the column and the
        // text ends.
        if (w == 2 && written + 2 > maxColumns) {
            cell(indent + written) = TCell{U' ', 0, attr};
            ++written;
            break;
        }
        if (indent + written >= 0) cell(indent + written) = TCell{ch, 0, attr};
        // Columns left of 0 count as well, so the characters after them keep their places.
        ++written;
        if (w == 2) {
            if (indent + written >= 0) cell(indent + written) = TCell{0, 0, attr};
            ++written;
        }
    }
    return written;
}

int TDrawBuffer::MoveCStr(int indent, std::string_view text, Attr normal, Attr hot,
                          int maxColumns) {
    int written = 0;
    bool isHot = false;
    std::size_t start = 0;
    // The end of the text closes the last piece as a tilde would: ~F~ile gives an empty piece, a
    // hot F and a normal ile.
    for (std::size_t pos = 0; pos <= text.size(); ++pos) {
        if (pos == text.size() || text[pos] == '~') {
            written += MoveStr(indent + written, text.substr(start, pos - start),
                               isHot ? hot : normal, maxColumns - written);
            isHot = !isHot;
            start = pos + 1;
        }
    }
    return written;
}

void TDrawBuffer::PutAttribute(int indent, Attr attr) {
    if (indent >= 0) cell(indent).attr = attr;
}

void TDrawBuffer::PutChar(int indent, char32_t ch) {
    if (indent >= 0) {
        cell(indent).ch = printable(ch);
        cell(indent).mark = 0;
    }
}

int CStrLen(std::string_view text) {
    std::string plain;
    for (char c : text) {
        if (c != '~') plain += c;
    }
    return utf8::displayWidth(plain);
}

// Gives the byte after the first tilde in upper case, so ~f~ile gives F; 0 means no tilde, nothing
// after it, or a non-ASCII character.
char HotLetter(std::string_view text) {
    const auto tilde = text.find('~');
    if (tilde == std::string_view::npos || tilde + 1 >= text.size()) return 0;
    const auto c = static_cast<unsigned char>(text[tilde + 1]);
    if (c >= 0x80) return 0;
    return static_cast<char>(std::toupper(c));
}

}  // namespace tv
