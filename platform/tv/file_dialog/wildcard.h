#pragma once

#include <string_view>

namespace tv {

// Whether a file name matches a wildcard the way a shell matches it: '*' any run of bytes, '?'
// one character, "[...]" one character of a set (ranges, '!' or '^' to negate), '\' quotes the
// next byte, and a leading '.' must be matched by a '.' in the pattern. "*.*" is the one
// exception: it matches every name, those without a dot and hidden ones too.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Whether text holds one of the wildcard characters '*', '?' or '['.
bool hasWildcard(std::string_view text);

}  // namespace tv
