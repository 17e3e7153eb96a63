/*
 * Rewrites line ends in one forward pass, looking at most one byte ahead.
 */
#include "cmdline/sig_print.h"

namespace wrenpick {

std::string withLfLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        // The pair's LF is skipped, so "\r\r\n" gives two LFs, not three.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

}  // namespace wrenpick
