#pragma once

#include <string>
#include <vector>

#include "tv/core/attributes.h"
#include "tv/core/geometry.h"

// The off-screen grid that views draw into and that a backend flushes.

namespace tv {

struct TCell {
    char32_t ch = U' ';  // 0 marks the right half of a wide character
    char32_t mark = 0;   // a combining mark shown on top of ch, or 0
    Attr attr = Attr::Desktop;

    friend bool operator==(const TCell&, const TCell&) = default;
};

class CellBuffer {
  public:
    CellBuffer() = default;
    CellBuffer(int width, int height) { resize(width, height); }

    int width() const { return width_; }
    int height() const { return height_; }
    TRect extent() const { return TRect(0, 0, width_, height_); }

    // Resizes and blanks every cell.
    void resize(int width, int height);
    void fill(const TCell& cell);

    const TCell& at(int x, int y) const { return cells_[index(x, y)]; }
    const TCell* row(int y) const { return cells_.data() + index(0, y); }

    // Writes one cell; outside the grid nothing happens. A wide character broken by the write
    // loses its other half (it becomes a blank), so the grid never holds half a character.
    void put(int x, int y, const TCell& cell);
    void setAttr(int x, int y, Attr attr);

    // A row as UTF-8 text (the right half of a wide character adds nothing), and its letters.
    std::string rowText(int y) const;
    std::string rowLetters(int y) const;

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<TCell> cells_;
};

}  // namespace tv
