#include "sigdata/sig_hash.h"

// Inlined, so that the statically linked wrenpick needs no library for it.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace sigdata {

std::uint64_t sigHash(std::string_view bytes) {
    return XXH3_64bits(bytes.data(), bytes.size());
}

}  // namespace sigdata
