// A no-repeat memory file of any bytes: decoding never fails otherwise than by its result, a valid
// file encodes back to the very same bytes, and anything else leaves a fresh round.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "sigdata/round_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = "/home/robin/sigs/SIGS.DB";
    sigdata::RoundMemory memory;
    const sigdata::MemoryBytes what = sigdata::decodeRoundMemory(bytes, path, memory);
    FUZZ_CHECK(memory.databasePath == path, "the memory is the database's");
    if (what == sigdata::MemoryBytes::Valid) {
        FUZZ_CHECK(std::is_sorted(memory.used.begin(), memory.used.end()), "ascending hashes");
        FUZZ_CHECK(sigdata::encodeRoundMemory(memory) == bytes, "one file form for one memory");
    } else {
        FUZZ_CHECK(memory.used.empty() && !memory.hasLast, "a bad file is a fresh round");
    }
    return 0;
}
