#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sigdata {

// How much room a sig takes in a message, as a terminal shows it.
struct SigShape {
    std::size_t lines = 0;    // line ends, plus one for text after the last of them
    std::size_t columns = 0;  // display columns of the widest line
};

// Measures a sig's own text. A line ends at CR LF, a lone CR or a lone LF. A character takes its
// display width (wide East Asian 2, combining and other zero-width marks 0), a tab runs to the
// next multiple of 8, and every byte that is not part of a valid UTF-8 character takes one column,
// as does a control byte: wrenlist shows those as one glyph each. The widths do not depend on the
// user's locale.
SigShape measureSig(std::string_view text);

// The largest sig the filters let through; 0 is no limit.
struct SigLimits {
    std::size_t maxLines = 0;
    std::size_t maxColumns = 0;

    bool any() const { return maxLines != 0 || maxColumns != 0; }
    // Whether the text fits; stops measuring at the first line over a limit.
    bool admits(std::string_view text) const;
    // The limits as the options that set them, e.g. "--max-lines=4 --max-columns=80".
    std::string describe() const;
};

}  // namespace sigdata
