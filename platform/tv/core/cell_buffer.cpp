#include "tv/core/cell_buffer.h"

#include "tv/core/utf8.h"

namespace tv {

void CellBuffer::resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), TCell{});
}

void CellBuffer::fill(const TCell& cell) {
    cells_.assign(cells_.size(), cell);
}

void CellBuffer::put(int x, int y, const TCell& cell) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    TCell& target = cells_[index(x, y)];
    // Overwriting the right half of a wide character: its left half goes (unless this is the
    // right half of a wide character just written there).
    if (target.ch == 0 && cell.ch != 0 && x > 0) {
        TCell& left = cells_[index(x - 1, y)];
        left.ch = U' ';
        left.mark = 0;
    }
    // Overwriting the left half: its right half goes, unless the new cell is wide too.
    if (target.ch != 0 && utf8::width(target.ch) == 2 && x + 1 < width_) {
        TCell& right = cells_[index(x + 1, y)];
        if (right.ch == 0) right.ch = U' ';
    }
    target = cell;
}

void CellBuffer::setAttr(int x, int y, Attr attr) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cells_[index(x, y)].attr = attr;
}

std::string CellBuffer::rowText(int y) const {
    std::string text;
    if (y < 0 || y >= height_) return text;
    for (int x = 0; x < width_; ++x) {
        const TCell& c = at(x, y);
        if (c.ch == 0) continue;
        utf8::append(text, c.ch);
        if (c.mark != 0) utf8::append(text, c.mark);
    }
    return text;
}

std::string CellBuffer::rowLetters(int y) const {
    std::string letters;
    if (y < 0 || y >= height_) return letters;
    for (int x = 0; x < width_; ++x) letters += attrLetter(at(x, y).attr);
    return letters;
}

}  // namespace tv
