#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Shared by the fuzz targets: a scratch directory that is the current one (SIGSDB.CFG is looked
// for there), file helpers, a check that aborts so the fuzzer keeps the input, and the text-file
// reading rules written out plainly as the model the readers are compared with.

namespace wren_fuzz {

// Aborts with a message: libFuzzer saves the input as a crash, the replay run fails.
#define FUZZ_CHECK(cond, what)                                                 \
    do {                                                                       \
        if (!(cond)) {                                                         \
            std::fprintf(stderr, "fuzz check failed: %s (%s)\n", what, #cond); \
            std::abort();                                                      \
        }                                                                      \
    } while (0)

// Created on first use, in memory when /dev/shm exists; removed at exit. The exit handler reads a
// plain buffer: the path object is destroyed before handlers registered during its construction.
inline const std::filesystem::path& scratchDir() {
    static char made[4096];
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "wren-fuzz.XXXXXX").string();
        if (pattern.size() >= sizeof made || !mkdtemp(pattern.data())) std::abort();
        pattern.copy(made, pattern.size());
        std::filesystem::current_path(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::current_path("/", ignored);
            std::filesystem::remove_all(made, ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

inline void writeFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good(), "writing a scratch file");
}

inline std::optional<std::string> readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sig database read one byte at a time, the model every reader of it is held to: a record
// ends after its NUL or after 1201 bytes, reads past the end give 26s, and a 26 where a record
// would begin ends the database. The texts without their NUL.
inline std::vector<std::string> modelDatabaseRecords(std::string_view bytes) {
    constexpr std::size_t kRecordLimit = 1201;
    std::vector<std::string> texts;
    std::size_t pos = 0;
    while (pos < bytes.size() && bytes[pos] != 26) {
        std::string record;
        for (;;) {
            const char byte = pos < bytes.size() ? bytes[pos++] : char(26);
            record += byte;
            if (byte == 0 || record.size() == kRecordLimit) break;
        }
        texts.push_back(record.substr(0, record.find('\0')));
    }
    return texts;
}

// The reading rules, one byte at a time: the text ends at the physical end or in front of a 26; a
// line ends at CR (with one LF after it) or at a lone LF; a line keeps at most maxChars.
class ModelReader {
  public:
    explicit ModelReader(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ >= bytes_.size() || bytes_[pos_] == 26; }

    std::string readLine(std::size_t maxChars) {
        std::string line;
        while (pos_ < bytes_.size() && bytes_[pos_] != 13 && bytes_[pos_] != 10 &&
               bytes_[pos_] != 26 && line.size() < maxChars)
            line += bytes_[pos_++];
        while (pos_ < bytes_.size() && bytes_[pos_] != 26) {
            const char c = bytes_[pos_++];
            if (c == 10) break;
            if (c == 13) {
                if (pos_ < bytes_.size() && bytes_[pos_] == 10) ++pos_;
                break;
            }
        }
        return line;
    }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace wren_fuzz
