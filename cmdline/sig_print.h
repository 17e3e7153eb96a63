#pragma once

#include <string>
#include <string_view>

namespace wrenpick {

// The active sig file's text as --print shows it: each CR LF, and each lone CR, becomes LF; every
// other byte stays as it is.
std::string withLfLineEnds(std::string_view text);

}  // namespace wrenpick
