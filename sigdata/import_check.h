#pragma once

#include <string_view>

// Whether a file offered for import holds sigs at all, before anything of it is split or added:
// a program, an image, a compressed file or a quotation tool's index must not become junk sigs.

namespace sigdata {

// True when bytes are text: no control bytes other than TAB, CR and LF (and, where the text ends,
// a byte 26 and whatever follows it). A file with a NUL is a database: its NULs end records, and
// the records must be text and not mostly empty.
bool holdsOnlyText(std::string_view bytes);

}  // namespace sigdata
