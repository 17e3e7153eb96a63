/*
 * Writes a folder of generated sigs for the benchmarks: the database, on request the same sigs as
 * fortune text, and two small settings files. writeBenchFiles takes one sig at a time from the
 * generator and passes it to buffered OutFiles, so the whole set is never held in memory, and
 * tallies the summary as it goes. Any failed file operation throws.
 */
#include "bench/gen/bench_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/gen/sig_generator.h"

namespace bench {
namespace {

// Written in 64 KiB pieces, the size of the manager's own saves, so that the page cache holds the
// database as it would after a save (the size of the pieces decides the size of the cached folios,
// and with it what mapping or reading the file costs).
class OutFile {
  public:
    explicit OutFile(const std::filesystem::path& path)
        : path_(path), fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
        if (fd_ < 0) fail("cannot create");
        buffer_.reserve(kPiece);
    }
    // Closes without flushing: bytes still in the buffer reach the file only through close(), so
    // every writer must call it.
    ~OutFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;

    void write(std::string_view bytes) {
        while (!bytes.empty()) {
            // Takes only what fits in the piece: 70,000 bytes into an empty buffer send out 65,536
            // and leave 4,464 waiting.
            const std::size_t n = std::min(bytes.size(), kPiece - buffer_.size());
            buffer_.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
            if (buffer_.size() == kPiece) flush();
        }
    }
    void close() {
        flush();
        const int fd = fd_;
        // Cleared before the result is tested, so that the destructor doesn't close the descriptor
        // again when fail throws.
        fd_ = -1;
        if (::close(fd) != 0) fail("cannot write");
    }

  private:
    static constexpr std::size_t kPiece = 64 * 1024;

    void flush() {
        std::string_view rest = buffer_;
        while (!rest.empty()) {
            const ssize_t n = ::write(fd_, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) fail("cannot write");
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        buffer_.clear();
    }
    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string(what) + " " + path_.string() + ": " +
                                 std::strerror(errno));
    }

    std::filesystem::path path_;
    int fd_;
    std::string buffer_;
};

void writeSmallFile(const std::filesystem::path& path, std::string_view content) {
    OutFile file(path);
    file.write(content);
    file.close();
}

// Fortune's text uses LF line ends; a line holding only "%" ends an entry.
std::string asFortune(const std::string& sig) {
    std::string entry;
    entry.reserve(sig.size() + 3);
    for (std::size_t i = 0; i < sig.size(); ++i) {
        // Drops a CR only before an LF; a lone CR stays. "a\r\nb" becomes "a\nb\n%\n", the last
        // three bytes being the ones reserved above the sig's size.
        if (sig[i] == '\r' && i + 1 < sig.size() && sig[i + 1] == '\n') continue;
        entry += sig[i];
    }
    entry += "\n%\n";
    return entry;
}

}  // namespace

BenchFilesSummary writeBenchFiles(const std::filesystem::path& dir, std::size_t count,
                                  std::uint64_t seed, bool withFortune) {
    std::filesystem::create_directories(dir);
    BenchFilesSummary summary;
    SigGenerator generator(seed);
    OutFile db(dir / kDbName);
    std::optional<OutFile> fortune;
    if (withFortune) fortune.emplace(dir / kFortuneName);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string sig = generator.next();
        db.write(sig);
        // The length is given because a view made from the literal alone would stop at the NUL and
        // be empty, leaving the records unseparated.
        db.write(std::string_view("\0", 1));
        if (fortune) fortune->write(asFortune(sig));
        ++summary.sigs;
        summary.dbBytes += sig.size() + 1;
        summary.longest = std::max(summary.longest, sig.size());
        if (sig.find("\r\n") != std::string::npos) ++summary.multiLine;
        // A byte with its high bit set lies outside ASCII; one is enough to count the sig, once.
        if (std::any_of(sig.begin(), sig.end(), [](char c) { return c & 0x80; }))
            ++summary.withUtf8;
    }
    db.close();
    if (fortune) fortune->close();
    writeSmallFile(dir / kConfigName, std::string(kDbName) + "\r\n" + kActiveSigName + "\r\n" +
                                          kEmailInfoName + "\r\n");
    writeSmallFile(dir / kEmailInfoName, "A. Writer <a.writer@example.org>\r\nTown\r\n");
    return summary;
}

}  // namespace bench
