#pragma once

#include <climits>
#include <string_view>
#include <vector>

#include "tv/core/cell_buffer.h"

// One row of cells that a view composes before writing it with TView::WriteLine.

namespace tv {

class TDrawBuffer {
  public:
    TDrawBuffer() = default;

    // Fills count cells from indent with ch (0 keeps the characters) in attr.
    void MoveChar(int indent, char32_t ch, Attr attr, int count);

    // Writes UTF-8 text from indent, at most maxColumns columns after skipping the first
    // skipColumns columns of the text; returns the columns written. Control bytes show as
    // their code page 437 glyphs.
    int MoveStr(int indent, std::string_view text, Attr attr, int maxColumns = INT_MAX,
                int skipColumns = 0);

    // Like MoveStr, but "~" switches between normal and hot ("~F~ile").
    int MoveCStr(int indent, std::string_view text, Attr normal, Attr hot,
                 int maxColumns = INT_MAX);

    void PutAttribute(int indent, Attr attr);
    void PutChar(int indent, char32_t ch);

    // Cells past the written part read as blanks.
    TCell At(int indent) const;
    int Size() const { return static_cast<int>(cells_.size()); }

  private:
    TCell& cell(int indent);

    std::vector<TCell> cells_;
};

// Display columns of a "~x~" text, without the tildes.
int CStrLen(std::string_view text);

// The hot letter of a "~x~" text in upper case (ASCII only), or 0.
char HotLetter(std::string_view text);

}  // namespace tv
