#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sigdata {

// The sigs already picked in the current round of one database, known by their hashes, so that
// sigs added, deleted or moved between two picks keep their place in the round.
struct RoundMemory {
    std::string databasePath;          // the database's real path: whose memory this is
    std::vector<std::uint64_t> used;   // sigHash of each sig picked in this round, ascending
    bool hasLast = false;              // whether `last` holds a sig
    std::uint64_t last = 0;            // the sig picked last: never the first of a new round

    bool isUsed(std::uint64_t hash) const;
    // Records a pick; a pick that begins a new round forgets the round before.
    void recordPick(std::uint64_t hash, bool beginsNewRound);
};

// What a memory file's bytes turned out to be.
enum class MemoryBytes {
    Valid,
    Foreign,    // another program's file, or another database's memory
    Truncated,  // shorter than its own header says
    Corrupt,    // bytes that no save writes (a wrong checksum, hashes out of order, ...)
};

// The file form: a fixed header (a magic and version, the counts), the database path, the used
// hashes, and a checksum of all the bytes before it; integers little-endian. 8 bytes per used sig.
std::string encodeRoundMemory(const RoundMemory& memory);

// Reads the file form back; on anything but Valid, `memory` is left empty for databasePath.
MemoryBytes decodeRoundMemory(std::string_view bytes, std::string_view databasePath,
                              RoundMemory& memory);

// Words for a warning line: "belongs to another database or program", ...
std::string_view describe(MemoryBytes what);

}  // namespace sigdata
