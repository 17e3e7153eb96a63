#pragma once

#include <cstddef>
#include <string_view>

namespace tv {

// Character units of editable text, on top of tv/utf8.h: a character with the combining marks
// after it is one unit, CR LF is one line break, any byte that is not valid UTF-8 is a unit of
// its own. The cursor only ever stands on unit boundaries.
namespace editor_utf8 {

inline bool isLineBreakByte(char c) {
    return c == '\r' || c == '\n';
}

// Position after the unit that starts at pos; pos must be < text.size().
std::size_t nextBoundary(std::string_view text, std::size_t pos);

// Position of the unit that ends at pos; pos must be > 0.
std::size_t prevBoundary(std::string_view text, std::size_t pos);

// The nearest unit boundary at or before pos.
std::size_t floorBoundary(std::string_view text, std::size_t pos);

// Screen columns of the unit that starts at pos when it stands at column: a TAB reaches the next
// multiple of kTabWidth, a wide character takes 2, anything else 1 (another control byte or a
// stray byte shows as one glyph).
inline constexpr int kTabWidth = 8;
int unitColumns(std::string_view text, std::size_t pos, int column);

}  // namespace editor_utf8
}  // namespace tv
