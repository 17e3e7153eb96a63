/*
 * Expands directives in one pass over the format, taking parameters strictly in order, so "%d of
 * %d%%" with 3 and 10 gives "3 of 10%".
 */
#include "tv/core/format_str.h"

namespace tv {

std::string FormatStr(std::string_view format, std::span<const FormatArg> params) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A "%" at the very end, or before an unknown letter, is copied as ordinary text and uses
        // up no parameter.
        if (c == '%' && i + 1 < format.size()) {
            const char kind = format[i + 1];
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (kind == 'd' || kind == 's') {
                if (next < params.size()) {
                    const FormatArg& p = params[next++];
                    if (const auto* n = std::get_if<std::int32_t>(&p)) {
                        out += std::to_string(*n);
                    } else {
                        out += std::get<std::string>(p);
                    }
                }
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string FormatStr(std::string_view format, std::initializer_list<FormatArg> params) {
    // The span only borrows the list, which lives until this call returns.
    return FormatStr(format, std::span<const FormatArg>(params.begin(), params.size()));
}

}  // namespace tv
