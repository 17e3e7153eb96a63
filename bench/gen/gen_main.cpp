// wren_bench_gen DIR COUNT [SEED]: writes a generated sig database of COUNT sigs, the same sigs as
// a fortune file, SIGSDB.CFG and an e-mail info file into DIR, and prints the database's shape.

#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

#include "bench/gen/bench_files.h"

namespace {

bool parseNumber(std::string_view text, unsigned long long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long count = 0;
    unsigned long long seed = bench::kDefaultSeed;
    if (argc < 3 || argc > 4 || !parseNumber(argv[2], count) ||
        (argc == 4 && !parseNumber(argv[3], seed))) {
        std::fprintf(stderr, "usage: %s DIR COUNT [SEED]\n", argv[0]);
        return 2;
    }
    try {
        const bench::BenchFilesSummary s = bench::writeBenchFiles(argv[1], count, seed);
        std::printf(
            "%s: %zu sigs, %llu bytes (mean %.1f), multi-line %zu, UTF-8 %zu, longest %zu\n",
            argv[1], s.sigs, static_cast<unsigned long long>(s.dbBytes),
            s.sigs ? static_cast<double>(s.dbBytes) / s.sigs - 1 : 0.0, s.multiLine, s.withUtf8,
            s.longest);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wren_bench_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
