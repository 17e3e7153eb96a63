#include "sigdata/sig_shape.h"

#include <utf8proc.h>

namespace sigdata {
namespace {

constexpr std::size_t kTabStop = 8;
constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

// Columns of one decoded character. Below U+00A0 every character is one glyph on wrenlist's screen
// (the library gives control characters no width); above it the library's table of Unicode widths
// holds, which terminals follow.
std::size_t charColumns(utf8proc_int32_t ch) {
    if (ch < 0xA0) return 1;
    return static_cast<std::size_t>(utf8proc_charwidth(ch));
}

// Walks the text line by line; stops early once a line passes maxColumns or the lines pass
// maxLines, and then reports one more than the limit that was passed.
SigShape walk(std::string_view text, std::size_t maxLines, std::size_t maxColumns) {
    SigShape shape;
    std::size_t column = 0;
    bool lineOpen = false;  // text after the last line end
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char c = bytes[i];
        if (c == '\r' || c == '\n') {
            i += (c == '\r' && i + 1 < size && bytes[i + 1] == '\n') ? 2 : 1;
            ++shape.lines;
            lineOpen = false;
            column = 0;
            if (shape.lines > maxLines) return shape;
            continue;
        }
        if (!lineOpen) {
            lineOpen = true;
            if (shape.lines + 1 > maxLines) {
                ++shape.lines;
                return shape;
            }
        }
        if (c == '\t') {
            column = (column / kTabStop + 1) * kTabStop;
            ++i;
        } else if (c < 0x80) {
            ++column;
            ++i;
        } else {
            utf8proc_int32_t ch = 0;
            const utf8proc_ssize_t n =
                utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(size - i), &ch);
            if (n > 0) {
                column += charColumns(ch);
                i += static_cast<std::size_t>(n);
            } else {
                ++column;  // a byte that is no character shows as one glyph
                ++i;
            }
        }
        if (column > shape.columns) {
            shape.columns = column;
            if (shape.columns > maxColumns) return shape;
        }
    }
    if (lineOpen) ++shape.lines;
    return shape;
}

}  // namespace

SigShape measureSig(std::string_view text) {
    return walk(text, kNoLimit, kNoLimit);
}

bool SigLimits::admits(std::string_view text) const {
    const std::size_t lineLimit = maxLines ? maxLines : kNoLimit;
    const std::size_t columnLimit = maxColumns ? maxColumns : kNoLimit;
    const SigShape shape = walk(text, lineLimit, columnLimit);
    return shape.lines <= lineLimit && shape.columns <= columnLimit;
}

std::string SigLimits::describe() const {
    std::string out;
    if (maxLines) out += "--max-lines=" + std::to_string(maxLines);
    if (maxColumns) {
        if (!out.empty()) out += ' ';
        out += "--max-columns=" + std::to_string(maxColumns);
    }
    return out;
}

}  // namespace sigdata
