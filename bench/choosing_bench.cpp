// The inner costs of wrenpick's choosing options: measuring sigs, a choice among the sigs that
// fit beside the plain count-and-pick, the full pass of a choice that finds none, and the no-repeat
// memory's file form at half a round. The whole programs are timed by bench/options.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/gen/bench_files.h"
#include "bench/support/bench_dirs.h"
#include "sigdata/random_draw.h"
#include "sigdata/record_count.h"
#include "sigdata/round_memory.h"
#include "sigdata/rule_pick.h"
#include "sigdata/sig_hash.h"
#include "sigdata/sig_shape.h"
#include "sigdata/sigdata.h"

namespace {

using bench::BenchDirs;

constexpr sigdata::SigLimits kShortSig{4, 80};

void useCommandLine(sigdata::SigState& sigs, std::size_t count) {
    bench::useBenchFolder(sigs, BenchDirs::instance().withSigs(count));
    sigs.options.loadVariant = sigdata::LoadSigsVariant::CommandLine;
}

// The generated sigs' texts, for the benchmarks that need no file.
std::vector<std::string> texts(std::size_t count) {
    sigdata::SigState sigs;
    useCommandLine(sigs, count);
    sigdata::LoadSigs(sigs);
    std::vector<std::string> out;
    for (const sigdata::TSigNode* n = sigs.SigHead; n; n = n->Next) out.emplace_back(n->Text);
    return out;
}

// A pass of `pass` over the texts of 100,000 generated sigs per round, in bytes and sigs.
template <typename Pass>
void overTheTexts(benchmark::State& state, Pass pass) {
    const std::vector<std::string> sigs = texts(100000);
    std::size_t bytes = 0;
    for (const std::string& s : sigs) bytes += s.size();
    for (auto _ : state) pass(sigs);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sigs.size()));
}

void BM_MeasureSigs(benchmark::State& state) {
    overTheTexts(state, [](const std::vector<std::string>& sigs) {
        std::size_t fitting = 0;
        for (const std::string& s : sigs) fitting += kShortSig.admits(s) ? 1 : 0;
        benchmark::DoNotOptimize(fitting);
    });
}

void BM_HashSigs(benchmark::State& state) {
    overTheTexts(state, [](const std::vector<std::string>& sigs) {
        std::uint64_t all = 0;
        for (const std::string& s : sigs) all ^= sigdata::sigHash(s);
        benchmark::DoNotOptimize(all);
    });
}

// arg 0: sigs; arg 1: 0 the plain count-and-pick, 1 the filters of a short sig, 2 limits no sig
// meets (every sig is read). Nothing is written.
void BM_Choose(benchmark::State& state) {
    sigdata::SigState sigs;
    const auto count = static_cast<std::size_t>(state.range(0));
    useCommandLine(sigs, count);
    const sigdata::SigLimits limits =
        state.range(1) == 1 ? kShortSig : sigdata::SigLimits{1, 1};
    std::uint64_t seed = 1;
    sigs.options.randomSeed = [&seed] { return seed; };
    for (auto _ : state) {
        ++seed;
        sigdata::countSigs(sigs);
        if (state.range(1) == 0) {
            sigdata::detail::RecordCount* counted = sigdata::detail::countedRecords(sigs);
            static char text[sigdata::kMaxRecordChars + 1];
            if (!counted || !counted->readRecord(sigdata::drawSigIndex(sigs.options, count), text))
                std::abort();
        } else {
            const sigdata::RulePick pick = sigdata::chooseSigByRules(sigs, {limits, nullptr});
            if (pick.found != (state.range(1) == 1)) std::abort();
        }
        sigdata::FreeSigs(sigs);
    }
}

// The memory of half a round: encoded and decoded as each --no-repeat run does once.
void BM_RoundMemoryFileForm(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::mt19937_64 engine(1);
    sigdata::RoundMemory memory{"/home/robin/sigs/SIGS.DB", {}, false, 0};
    for (std::size_t i = 0; i < count / 2; ++i) memory.used.push_back(engine());
    std::sort(memory.used.begin(), memory.used.end());
    std::string bytes;
    for (auto _ : state) {
        bytes = sigdata::encodeRoundMemory(memory);
        sigdata::RoundMemory back;
        if (sigdata::decodeRoundMemory(bytes, memory.databasePath, back) !=
            sigdata::MemoryBytes::Valid)
            std::abort();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["bytes_per_sig"] = static_cast<double>(bytes.size()) / count;
}

void sizeArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {1000, 100000, 1000000}) b->Arg(n);
}

void chooseArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {1000, 100000, 1000000})
        for (std::int64_t how : {0, 1, 2}) b->Args({n, how});
}

}  // namespace

BENCHMARK(BM_MeasureSigs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashSigs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Choose)
    ->Apply(chooseArgs)
    ->ArgNames({"sigs", "rules"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RoundMemoryFileForm)->Apply(sizeArgs)->ArgName("sigs")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
