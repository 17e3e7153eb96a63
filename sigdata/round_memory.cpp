/*
 * Keeps the hashes picked in a round sorted and free of duplicates, and turns them into
 * checksummed bytes and back. recordPick inserts in order, which the binary search in isUsed
 * relies on and which decodeRoundMemory checks again on what it reads. Encoder and decoder share
 * one layout (a 32-byte header, the path, the hashes, the checksum), so a change to one needs the
 * same change to the other.
 */
#include "sigdata/round_memory.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <cstring>

#include "sigdata/sig_hash.h"

namespace sigdata {
namespace {

constexpr std::string_view kMagic = "WRENRND1";  // the last byte is the version
constexpr std::size_t kMaxPathBytes = 4096;
constexpr std::uint32_t kHasLast = 1;

// magic, flags (u32), path length (u32), last (u64), used count (u64)
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8;
constexpr std::size_t kChecksumBytes = 8;

void putLe(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// The callers make sure that at + bytes lies within `in`. Without the cast to unsigned char, a
// byte of 0x80 or more could be negative and its sign would fill the higher bits.
std::uint64_t getLe(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

// The hashes are most of the file: copied as a block where the machine is little-endian.
void putHashes(std::string& out, const std::vector<std::uint64_t>& hashes) {
    if constexpr (std::endian::native == std::endian::little) {
        const std::size_t at = out.size();
        out.resize(at + 8 * hashes.size());
        if (!hashes.empty()) std::memcpy(out.data() + at, hashes.data(), 8 * hashes.size());
    } else {
        for (const std::uint64_t hash : hashes) putLe(out, hash, 8);
    }
}

// The caller sizes `hashes` first, and that size decides how much is read. The hashes start at 32
// plus the path's length, which need not be a multiple of 8, hence memcpy.
void getHashes(std::string_view in, std::size_t at, std::vector<std::uint64_t>& hashes) {
    if constexpr (std::endian::native == std::endian::little) {
        if (!hashes.empty()) std::memcpy(hashes.data(), in.data() + at, 8 * hashes.size());
    } else {
        for (std::size_t i = 0; i < hashes.size(); ++i) hashes[i] = getLe(in, at + 8 * i, 8);
    }
}

}  // namespace

bool RoundMemory::isUsed(std::uint64_t hash) const {
    return std::binary_search(used.begin(), used.end(), hash);
}

void RoundMemory::recordPick(std::uint64_t hash, bool beginsNewRound) {
    if (beginsNewRound) used.clear();
    // Picking 20 into {10, 30} finds 30 and inserts before it; picking 30 again leaves the set as
    // it is.
    const auto at = std::lower_bound(used.begin(), used.end(), hash);
    if (at == used.end() || *at != hash) used.insert(at, hash);
    hasLast = true;
    last = hash;
}

std::string encodeRoundMemory(const RoundMemory& memory) {
    std::string out;
    const std::size_t pathBytes = std::min(memory.databasePath.size(), kMaxPathBytes);
    out.reserve(kHeaderBytes + pathBytes + 8 * memory.used.size() + kChecksumBytes);
    out += kMagic;
    putLe(out, memory.hasLast ? kHasLast : 0, 4);
    putLe(out, pathBytes, 4);
    putLe(out, memory.hasLast ? memory.last : 0, 8);
    putLe(out, memory.used.size(), 8);
    out.append(memory.databasePath, 0, pathBytes);
    putHashes(out, memory.used);
    putLe(out, sigHash(out), 8);
    return out;
}

MemoryBytes decodeRoundMemory(std::string_view bytes, std::string_view databasePath,
                              RoundMemory& memory) {
    memory = RoundMemory{std::string(databasePath), {}, false, 0};
    const std::size_t magicBytes = std::min(bytes.size(), kMagic.size());
    // Only the bytes present are compared, so an empty file, or one cut after "WRENR", passes here
    // and counts as Truncated, not Foreign.
    if (bytes.substr(0, magicBytes) != kMagic.substr(0, magicBytes)) return MemoryBytes::Foreign;
    if (bytes.size() < kHeaderBytes) return MemoryBytes::Truncated;
    const auto flags = static_cast<std::uint32_t>(getLe(bytes, 8, 4));
    const std::uint64_t pathBytes = getLe(bytes, 12, 4);
    const std::uint64_t last = getLe(bytes, 16, 8);
    const std::uint64_t usedCount = getLe(bytes, 24, 8);
    // Bounding usedCount by the file's own size keeps 8 * usedCount from wrapping and limits the
    // vector allocated further down.
    if ((flags & ~kHasLast) != 0 || pathBytes > kMaxPathBytes ||
        usedCount > (bytes.size() / 8) + 1)
        return MemoryBytes::Corrupt;
    // A 10-byte path and 3 hashes give 32 + 10 + 24 + 8 = 74 bytes, with the checksum over the
    // first 66.
    const std::size_t total =
        kHeaderBytes + static_cast<std::size_t>(pathBytes) + 8 * usedCount + kChecksumBytes;
    if (bytes.size() < total) return MemoryBytes::Truncated;
    if (bytes.size() > total) return MemoryBytes::Corrupt;
    const std::size_t checksumAt = total - kChecksumBytes;
    if (getLe(bytes, checksumAt, 8) != sigHash(bytes.substr(0, checksumAt)))
        return MemoryBytes::Corrupt;
    if (bytes.substr(kHeaderBytes, pathBytes) != databasePath) return MemoryBytes::Foreign;
    std::vector<std::uint64_t> used(usedCount);
    getHashes(bytes, kHeaderBytes + pathBytes, used);
    // greater_equal also catches equal neighbours: {3, 7, 7} is Corrupt, just as {7, 3} is.
    if (std::adjacent_find(used.begin(), used.end(), std::greater_equal<>()) != used.end())
        return MemoryBytes::Corrupt;
    memory.used = std::move(used);
    memory.hasLast = (flags & kHasLast) != 0;
    memory.last = memory.hasLast ? last : 0;
    return MemoryBytes::Valid;
}

std::string_view describe(MemoryBytes what) {
    switch (what) {
        case MemoryBytes::Valid:
            return "is valid";
        case MemoryBytes::Foreign:
            return "belongs to another database or program";
        case MemoryBytes::Truncated:
            return "was cut short";
        case MemoryBytes::Corrupt:
            return "is damaged";
    }
    return "is damaged";
}

}  // namespace sigdata
