// The floors that bench/compare holds the programs to: each does only the job, with nothing of the
// programs' own code.
//
//   wren_bench_floor pick DATABASE ACTIVE THREADS   wrenpick's whole job: pread the database in
//       128 KiB pieces on THREADS threads, count its NULs (AVX2 where the processor has it), draw
//       one record, read it again and write it durably as ACTIVE (a temporary file beside it,
//       fsync, rename, fsync of the folder).
//   wren_bench_floor rewrite DATABASE TARGET   a save's floor: the database's bytes written
//       durably as TARGET the same way (the bytes are mapped, not read, so only the write counts).
//   wren_bench_floor write TARGET   the floor of writing one sig: 300 bytes written durably.
//   wren_bench_floor threads SIZE   how many threads wrenpick reads a database of SIZE bytes on
//       (the one thing taken from the programs' code, so that the floor can be run the same way).

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "sigdata/record_count.h"

namespace {

constexpr std::size_t kPiece = 128u << 10;
constexpr std::size_t kRecordLimit = 1201;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "wren_bench_floor: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) std::size_t countNulsAvx2(const char* p, std::size_t n) {
    std::size_t count = 0;
    std::size_t i = 0;
    const __m256i zero = _mm256_setzero_si256();
    for (; i + 64 <= n; i += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
        const auto ma = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, zero)));
        const auto mb = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, zero)));
        count += static_cast<std::size_t>(__builtin_popcountll(ma | std::uint64_t{mb} << 32));
    }
    return count + static_cast<std::size_t>(std::count(p + i, p + n, '\0'));
}
#endif

std::size_t countNuls(const char* p, std::size_t n) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return countNulsAvx2(p, n);
#endif
    return static_cast<std::size_t>(std::count(p, p + n, '\0'));
}

char* pageAligned(std::size_t bytes) {
    void* p = std::aligned_alloc(4096, (bytes + 4095) / 4096 * 4096);
    if (!p) fail("out of memory");
    return static_cast<char*>(p);
}

std::size_t readAt(int fd, char* into, std::size_t n, std::size_t at) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = pread(fd, into + got, n - got, static_cast<off_t>(at + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) fail("pread");
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void writeDurably(const std::string& target, const char* bytes, std::size_t n) {
    std::string temp = target + ".floor.XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) fail("mkstemp");
    for (std::size_t done = 0; done < n;) {
        const ssize_t w = write(fd, bytes + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) fail("write");
        done += static_cast<std::size_t>(w);
    }
    if (fsync(fd) != 0) fail("fsync");
    if (close(fd) != 0) fail("close");
    if (rename(temp.c_str(), target.c_str()) != 0) fail("rename");
    const int dir = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0 || fsync(dir) != 0) fail("fsync of the folder");
    close(dir);
}

int pick(const char* database, const std::string& active, unsigned threads) {
    const int fd = open(database, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) fail("opening the database");
    const auto size = static_cast<std::size_t>(st.st_size);
    const std::size_t pieces = (size + kPiece - 1) / kPiece;
    std::vector<std::size_t> nuls(pieces);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        char* buffer = pageAligned(kPiece);
        for (std::size_t i; (i = next.fetch_add(1)) < pieces;)
            nuls[i] = countNuls(buffer, readAt(fd, buffer, kPiece, i * kPiece));
        std::free(buffer);
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();

    std::size_t records = 0;
    for (std::size_t n : nuls) records += n;
    char last = 0;
    if (size > 0) readAt(fd, &last, 1, size - 1);
    if (size > 0 && last != '\0') ++records;
    if (records == 0) return 1;
    std::mt19937_64 engine(std::random_device{}());
    std::size_t wanted = std::uniform_int_distribution<std::size_t>(0, records - 1)(engine);

    // Record k begins at 0 for k = 0, else right after the k-th NUL.
    std::size_t piece = 0;
    std::size_t skip = 0;  // NULs of the piece before the record
    if (wanted > 0) {
        std::size_t before = 0;
        while (before + nuls[piece] < wanted) before += nuls[piece++];
        skip = wanted - before;
    }
    char* buffer = pageAligned(kPiece + kRecordLimit);
    const std::size_t got = readAt(fd, buffer, kPiece + kRecordLimit, piece * kPiece);
    std::size_t start = 0;
    for (std::size_t i = 0; i < got && skip > 0; ++i)
        if (buffer[i] == '\0' && --skip == 0) start = i + 1;
    const void* end = std::memchr(buffer + start, 0, got - start);
    const std::size_t length =
        std::min(end ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer) - start
                     : got - start,
                 kRecordLimit);
    writeDurably(active, buffer + start, length);
    std::free(buffer);
    close(fd);
    return 0;
}

int rewrite(const char* database, const std::string& target) {
    const int fd = open(database, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) fail("opening the database");
    const auto size = static_cast<std::size_t>(st.st_size);
    void* bytes = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
    if (bytes == MAP_FAILED) fail("mmap");
    writeDurably(target, static_cast<const char*>(bytes), size);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "pick" && argc == 5) return pick(argv[2], argv[3], std::max(1, std::atoi(argv[4])));
    if (mode == "rewrite" && argc == 4) return rewrite(argv[2], argv[3]);
    if (mode == "threads" && argc == 3) {
        std::printf("%u\n", sigdata::detail::countThreads(std::strtoull(argv[2], nullptr, 10)));
        return 0;
    }
    if (mode == "write" && argc == 3) {
        const std::string sig(300, 'x');
        writeDurably(argv[2], sig.data(), sig.size());
        return 0;
    }
    std::fprintf(stderr,
                 "usage: wren_bench_floor pick DATABASE ACTIVE THREADS | rewrite DATABASE TARGET |"
                 " write TARGET | threads SIZE\n");
    return 2;
}
