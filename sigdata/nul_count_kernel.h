#pragma once

// The block count behind countBlocksSse2 and countBlocksAvx2, written once over a register type.
// Only nul_count_sse2.cpp and nul_count_avx2.cpp include it, the second built for AVX2; so that no
// AVX2 code can stand in for code that every processor runs, everything here has internal linkage
// and calls no inline function of a library (those are shared between translation units).

#include <cstddef>
#include <cstdint>

#include "platform/files/text_file.h"
#include "sigdata/nul_count.h"

namespace sigdata::detail {
namespace {

constexpr std::size_t kBlockBytes = 64;
// Blocks counted before the per-lane byte counts are summed; a lane gains at most 4 a block.
constexpr std::size_t kGroupBlocks = 32;
constexpr std::size_t kGroupBytes = kGroupBlocks * kBlockBytes;

// One block of 64 bytes costs loads, compares and adds with no branch on the bytes: a block holds
// a NUL about one time in three, which no predictor guesses. What the two exceptions need is
// gathered on the way (whether a group holds any 26; which blocks hold no NUL) and looked at once
// a group, where it almost never fires.
template <class Isa>
bool countBlocksWith(const char* p, std::size_t b, std::size_t head, std::size_t tail,
                     std::size_t length, std::size_t& nuls) {
    using V = typename Isa::Vector;
    const V zero = Isa::zero();
    const V mark = Isa::splat(files::kEndOfText);
    std::uint64_t nulFree = 0;  // a bit a block, the newest lowest: set where it holds no NUL
    std::size_t total = 0;
    for (std::size_t group = head; group < tail; group += kGroupBytes) {
        const std::size_t end = tail - group < kGroupBytes ? tail : group + kGroupBytes;
        V counts = zero;  // minus the NULs per byte lane: at most 128, so it fits
        V marks = zero;
        for (std::size_t block = group; block < end; block += kBlockBytes) {
            // Per byte lane, minus the NULs the block holds there (at most 4, so never 0 again).
            V blockNuls = zero;
            for (std::size_t i = 0; i < kBlockBytes; i += Isa::kBytes) {
                const V v = Isa::load(p + block + i);
                blockNuls = Isa::add(blockNuls, Isa::equal(v, zero));
                marks = Isa::either(marks, Isa::equal(v, mark));
            }
            counts = Isa::add(counts, blockNuls);
            nulFree = (nulFree << 1) | static_cast<std::uint64_t>(!Isa::anySet(blockNuls));
        }
        total += Isa::sumBytes(Isa::subtract(zero, counts));
        if (Isa::anySet(marks) && has26AfterNul(p, group, end)) [[unlikely]]
            return false;
        // Bit i of runs: blocks i to i + 15 (counted back from the newest) hold no NUL. Only the
        // stretches that end in this group are new.
        std::uint64_t runs = nulFree;
        runs &= runs >> 1;
        runs &= runs >> 2;
        runs &= runs >> 4;
        runs &= runs >> 8;
        runs &= (std::uint64_t{1} << ((end - group) / kBlockBytes)) - 1;
        if (runs != 0 && !longRunsEndAtNul(p, b, end, runs, length)) [[unlikely]]
            return false;
    }
    nuls += total;
    return true;
}

}  // namespace
}  // namespace sigdata::detail
