/*
 * Draws text laid out to the view's width, one layout row per view row, with blanks below the last
 * and no display of rows that do not fit. Draw takes the text from GetText, which a derived class
 * can override.
 */
#include "tv/widgets/static_text.h"

#include <algorithm>

#include "tv/core/text_layout.h"
#include "tv/core/utf8.h"

namespace tv {

TStaticText::TStaticText(const TRect& bounds, std::string_view text) : TView(bounds), Text(text) {}

void TStaticText::GetText(std::string& text) {
    text = Text;
}

void TStaticText::Draw() {
    std::string text;
    GetText(text);
    const std::vector<TextRow> rows = LayoutText(text, Size.x);
    for (int y = 0; y < Size.y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, U' ', Attr::StaticText, Size.x);
        if (static_cast<std::size_t>(y) < rows.size()) {
            const TextRow& row = rows[static_cast<std::size_t>(y)];
            // Seven columns in a view of 20 start at column 6.
            const int x =
                row.centred ? std::max(0, (Size.x - utf8::displayWidth(row.text)) / 2) : 0;
            b.MoveStr(x, row.text, Attr::StaticText, Size.x - x);
        }
        WriteLine(0, y, Size.x, 1, b);
    }
}

}  // namespace tv
