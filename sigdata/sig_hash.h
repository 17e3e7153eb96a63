#pragma once

#include <cstdint>
#include <string_view>

namespace sigdata {

// A sig known by its bytes: a 64-bit hash that stays the same across runs, machines and versions
// of the program (it is kept in files). Among a million sigs two share one by chance about once
// in thirty million databases.
std::uint64_t sigHash(std::string_view bytes);

}  // namespace sigdata
