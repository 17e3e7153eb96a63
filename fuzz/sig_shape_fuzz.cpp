// A sig of any bytes: the limits' early stop agrees with the full measure, and the measure stays
// within what the bytes can take (a tab at most 8 columns, any other byte at most 2).

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "sigdata/sig_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const sigdata::SigLimits limits{data[0] % 8u, data[1] * 2u};
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const sigdata::SigShape shape = sigdata::measureSig(text);
    FUZZ_CHECK(shape.lines <= text.size(), "a line takes a byte at least");
    FUZZ_CHECK(shape.columns <= 8 * text.size(), "a byte takes 8 columns at most");
    const bool fits = (!limits.maxLines || shape.lines <= limits.maxLines) &&
                      (!limits.maxColumns || shape.columns <= limits.maxColumns);
    FUZZ_CHECK(limits.admits(text) == fits, "the early stop agrees with the measure");
    return 0;
}
