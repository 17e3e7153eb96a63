#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace bench {

// File names inside a generated folder. SIGSDB.CFG names the other files by relative path, so the
// programs run with the folder as their current directory.
inline constexpr const char* kDbName = "SIGS.DB";
inline constexpr const char* kFortuneName = "fortunes";  // strfile makes fortunes.dat beside it
inline constexpr const char* kActiveSigName = "ACTIVE.SIG";
inline constexpr const char* kEmailInfoName = "EMAIL.INF";
inline constexpr const char* kConfigName = "SIGSDB.CFG";

inline constexpr std::uint64_t kDefaultSeed = 1997;

struct BenchFilesSummary {
    std::size_t sigs = 0;
    std::uint64_t dbBytes = 0;  // records and their NULs
    std::size_t multiLine = 0;  // sigs with a CR LF inside
    std::size_t withUtf8 = 0;   // sigs with a byte >= 0x80
    std::size_t longest = 0;
};

// Writes count sigs as the database (each record its text and a NUL), the same sigs as a
// "%"-separated fortune file (LF line ends), SIGSDB.CFG and an e-mail info file into dir, which
// is created when missing. Throws std::runtime_error when a file cannot be written.
BenchFilesSummary writeBenchFiles(const std::filesystem::path& dir, std::size_t count,
                                  std::uint64_t seed = kDefaultSeed, bool withFortune = true);

}  // namespace bench
