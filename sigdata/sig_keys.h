#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// A sig known by its bytes without keeping them: a 64-bit hash. Enough to find a sig again in a
// list that was read anew, at 8 bytes a sig.

namespace sigdata {

using SigKey = std::uint64_t;

inline SigKey keyOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

}  // namespace sigdata
