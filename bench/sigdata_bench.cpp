// The inner costs of the sig data layer: loading and saving the database at each size, writing
// the active sig file, and one add or delete (the whole database rewritten, fsync included)
// against the floor of writing and fsyncing a file of the same size.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/gen/bench_files.h"
#include "bench/support/bench_dirs.h"
#include "platform/files/file_image.h"
#include "sigdata/record_count.h"
#include "sigdata/sigdata.h"

namespace {

using bench::BenchDirs;

void setVariant(sigdata::SigState& sigs, sigdata::LoadSigsVariant variant) {
    sigs.options.loadVariant = variant;
}

// The generated folder of as many sigs as arg 0 says as the state's locations; returns that count.
std::size_t useFolderOfArg0(sigdata::SigState& sigs, const benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    bench::useBenchFolder(sigs, BenchDirs::instance().withSigs(count));
    return count;
}

// Loads the generated database of arg 0 sigs, then points SigsDbPath at a scratch folder so that
// saves never touch the source. Returns the count.
std::size_t loadForSaving(sigdata::SigState& sigs, const benchmark::State& state,
                          const std::string& scratchName) {
    const std::size_t count = useFolderOfArg0(sigs, state);
    sigdata::LoadSigs(sigs);
    sigs.SigsDbPath = (BenchDirs::instance().scratch(scratchName) / bench::kDbName).string();
    return count;
}

void setBytes(benchmark::State& state, std::size_t count) {
    const auto bytes =
        std::filesystem::file_size(BenchDirs::instance().withSigs(count) / bench::kDbName);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// arg 0: sigs; arg 1: 0 the manager's load, 1 the command line's (both read into memory).
void BM_LoadSigs(benchmark::State& state) {
    sigdata::SigState sigs;
    const std::size_t count = useFolderOfArg0(sigs, state);
    setVariant(sigs, state.range(1) ? sigdata::LoadSigsVariant::CommandLine
                                    : sigdata::LoadSigsVariant::Manager);
    for (auto _ : state) {
        sigdata::LoadSigs(sigs);
        state.PauseTiming();
        if (sigs.SigCount != count) std::abort();
        sigdata::FreeSigs(sigs);
        state.ResumeTiming();
    }
    setBytes(state, count);
}

// LoadSigs and FreeSigs together, as a run that starts and ends pays them.
void BM_LoadAndFreeSigs(benchmark::State& state) {
    sigdata::SigState sigs;
    const std::size_t count = useFolderOfArg0(sigs, state);
    setVariant(sigs, sigdata::LoadSigsVariant::CommandLine);
    for (auto _ : state) {
        sigdata::LoadSigs(sigs);
        sigdata::FreeSigs(sigs);
    }
    setBytes(state, count);
}

// What wrenpick does instead of LoadSigs: count the records, then read the one that is drawn.
void BM_CountAndReadOneSig(benchmark::State& state) {
    sigdata::SigState sigs;
    const std::size_t count = useFolderOfArg0(sigs, state);
    setVariant(sigs, sigdata::LoadSigsVariant::CommandLine);
    sigdata::detail::RecordCount counted;
    char text[sigdata::kMaxRecordChars + 1];
    std::size_t index = 0;
    for (auto _ : state) {
        const int fd = ::open(sigs.SigsDbPath.c_str(), O_RDONLY | O_CLOEXEC);
        const auto size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
        if (!counted.count(fd, size) || counted.total() != count) std::abort();
        index = (index * 7919 + 1) % count;
        if (!counted.readRecord(index, text)) std::abort();
        ::close(fd);
    }
    setBytes(state, count);
}

// The whole database rewritten as an add or a delete does it: temporary file, fsync, rename,
// directory fsync.
void BM_SaveSigs(benchmark::State& state) {
    sigdata::SigState sigs;
    const std::size_t count = loadForSaving(sigs, state, "save");
    for (auto _ : state) sigdata::SaveSigs(sigs);
    setBytes(state, count);
}

// One add: a new node after the current one, then the save. The node is taken out again outside
// the timing, so every round saves the same list.
void BM_AddSig(benchmark::State& state) {
    sigdata::SigState sigs;
    const std::size_t count = loadForSaving(sigs, state, "add");
    const std::string text = "A new sig typed into the memo.\r\n  -- its author";
    for (auto _ : state) {
        sigdata::insertAfterCurrent(sigs, sigdata::newSigNode(sigs, text));
        sigdata::SaveSigs(sigs);
        state.PauseTiming();
        sigdata::TSigNode* added = sigs.SigCurrent;
        sigdata::unlinkSig(sigs, added);
        sigdata::releaseSig(sigs, added);
        state.ResumeTiming();
    }
    setBytes(state, count);
}

// One delete of the current sig, then the save; the sig is put back outside the timing.
void BM_DeleteSig(benchmark::State& state) {
    sigdata::SigState sigs;
    const std::size_t count = loadForSaving(sigs, state, "delete");
    const std::string text = "A sig to delete.";
    for (auto _ : state) {
        state.PauseTiming();
        sigdata::insertAfterCurrent(sigs, sigdata::newSigNode(sigs, text));
        state.ResumeTiming();
        sigdata::TSigNode* doomed = sigs.SigCurrent;
        sigdata::unlinkSig(sigs, doomed);
        sigdata::releaseSig(sigs, doomed);
        sigdata::SaveSigs(sigs);
    }
    setBytes(state, count);
}

// The floor of a save: the same bytes written in 64 KiB pieces to a new file, fsync'ed, closed.
// arg 1: 1 also renames it over the old file and fsyncs the directory, as an atomic save must.
void BM_WriteFsyncFloor(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const bool atomic = state.range(1) != 0;
    const auto source = BenchDirs::instance().withSigs(count) / bench::kDbName;
    std::vector<char> bytes(std::filesystem::file_size(source));
    {
        std::FILE* in = std::fopen(source.c_str(), "rb");
        if (!in || std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) std::abort();
        std::fclose(in);
    }
    const auto dir = BenchDirs::instance().scratch(atomic ? "floor-atomic" : "floor");
    const std::string target = (dir / bench::kDbName).string();
    const std::string temp = (dir / ".SIGS.DB.tmp").string();
    for (auto _ : state) {
        const std::string& path = atomic ? temp : target;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) std::abort();
        constexpr std::size_t kPiece = 64 * 1024;
        for (std::size_t done = 0; done < bytes.size();) {
            const std::size_t n = std::min(kPiece, bytes.size() - done);
            if (::write(fd, bytes.data() + done, n) != static_cast<ssize_t>(n)) std::abort();
            done += n;
        }
        if (::fsync(fd) != 0 || ::close(fd) != 0) std::abort();
        if (atomic) {
            if (::rename(temp.c_str(), target.c_str()) != 0) std::abort();
            const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFd < 0 || ::fsync(dirFd) != 0 || ::close(dirFd) != 0) std::abort();
        }
    }
    setBytes(state, count);
}

// Writing the current sig and the e-mail info lines as the active sig file (atomic, fsync'ed).
void BM_WriteActiveSig(benchmark::State& state) {
    sigdata::SigState sigs;
    bench::useBenchFolder(sigs, BenchDirs::instance().withSigs(1000));
    sigdata::LoadSigs(sigs);
    for (auto _ : state) {
        if (sigdata::WriteActiveSig(sigs) != sigdata::ActiveSigWrite::Written) {
            state.SkipWithError("the active sig file was not written");
            break;
        }
    }
}

// Importing the generated fortune file of 100,000 quotations: split and linked into an empty list
// (arg 0: 0) or into the list of the same 100,000 sigs, where every one is found already there
// (arg 0: 1, the most hashing). arg 1: 1 also saves, as the command does once.
void BM_ImportQuotations(benchmark::State& state) {
    constexpr std::size_t kCount = 100000;
    const bool intoSame = state.range(0) != 0;
    const bool withSave = state.range(1) != 0;
    const auto folder = BenchDirs::instance().withSigs(kCount);
    // The same sigs as the database of that size, as a fortune file (LF ends, "%" lines).
    static const std::filesystem::path source = [] {
        const auto dir = BenchDirs::instance().scratch("import-source");
        bench::writeBenchFiles(dir, kCount, bench::kDefaultSeed, true);
        return dir / bench::kFortuneName;
    }();
    const std::string fortunes = source.string();
    const std::string scratchDb =
        (BenchDirs::instance().scratch(withSave ? "import-save" : "import") / bench::kDbName)
            .string();
    sigdata::ImportCounts counts;
    std::optional<sigdata::SigState> round;
    for (auto _ : state) {
        state.PauseTiming();
        // The last round's state is given back outside the timing.
        sigdata::SigState& sigs = round.emplace();
        bench::useBenchFolder(sigs, folder);
        if (intoSame) sigdata::LoadSigs(sigs);
        // The last round's save would count as another program's: the import would read it in
        // first and find every sig known.
        std::filesystem::remove(scratchDb);
        sigs.SigsDbPath = scratchDb;
        state.ResumeTiming();
        if (withSave) {
            counts = *sigdata::importSigFile(sigs, fortunes);
        } else {
            files::FileImage image;
            if (image.open(fortunes) != 0 || image.readRest() != 0) std::abort();
            const auto records = sigdata::splitImport({image.data(), image.size()});
            counts = sigdata::addImported(sigs, records.texts);
        }
    }
    // The generated sigs are random: a few may come out twice.
    if (counts.imported + counts.duplicate != kCount) {
        std::fprintf(stderr, "imported %zu known %zu long %zu empty %zu\n", counts.imported,
                     counts.duplicate, counts.tooLong, counts.empty);
        std::abort();
    }
    state.counters["imported"] = static_cast<double>(counts.imported);
    state.counters["known"] = static_cast<double>(counts.duplicate);
}

// Taking back an import of the 100,000 generated quotations made into the database of 1,000: the
// imported sigs unlinked and the database of 1,000 saved again. arg 0: 1 another program touched
// the file after the import, so the undo loads it again and finds the sigs by their text.
void BM_UndoImport(benchmark::State& state) {
    constexpr std::size_t kBase = 1000;
    constexpr std::size_t kImported = 100000;
    const bool outside = state.range(0) != 0;
    static const std::filesystem::path source = [] {
        const auto dir = BenchDirs::instance().scratch("undo-source");
        bench::writeBenchFiles(dir, kImported, bench::kDefaultSeed + 1, true);
        return dir / bench::kFortuneName;
    }();
    const auto base = BenchDirs::instance().withSigs(kBase);
    const std::string scratchDb =
        (BenchDirs::instance().scratch(outside ? "undo-outside" : "undo") / bench::kDbName)
            .string();
    std::size_t imported = 0;
    std::optional<sigdata::SigState> round;
    for (auto _ : state) {
        state.PauseTiming();
        // The last round's state is given back outside the timing.
        sigdata::SigState& sigs = round.emplace();
        bench::useBenchFolder(sigs, base);
        sigdata::LoadSigs(sigs);
        sigs.SigsDbPath = scratchDb;
        imported = sigdata::importSigFile(sigs, source.string())->imported;
        if (outside) {
            // A new modification time: the file is no longer the one this program saved.
            struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
            if (::utimensat(AT_FDCWD, scratchDb.c_str(), times, 0) != 0) std::abort();
        }
        state.ResumeTiming();
        if (sigdata::takeBackLastChange(sigs) != sigdata::UndoResult::Undone) std::abort();
        state.PauseTiming();
        if (sigs.SigCount != kBase) std::abort();
        state.ResumeTiming();
    }
    state.counters["imported"] = static_cast<double>(imported);
}

// Writing every sig as a file of quotations, beside BM_SaveSigs of the same list: the same safe
// replace, with each line end made LF and a "%" line after each sig.
void BM_ExportSigs(benchmark::State& state) {
    sigdata::SigState sigs;
    const std::size_t count = loadForSaving(sigs, state, "export");
    const std::string target =
        (BenchDirs::instance().scratch("export") / "quotations.txt").string();
    for (auto _ : state)
        if (sigdata::writeQuotationFile(sigs, target) != count) std::abort();
    setBytes(state, count);
}

// Finding across 1,000,000 sigs: arg 0: 0 a text no sig holds (the whole list, round once),
// 1 a word that many sigs hold (the next match is near).
void BM_FindSig(benchmark::State& state) {
    sigdata::SigState sigs;
    constexpr std::size_t kCount = 1000000;
    bench::useBenchFolder(sigs, BenchDirs::instance().withSigs(kCount));
    sigdata::LoadSigs(sigs);
    const std::string needle = state.range(0) ? "the" : "no sig holds this text";
    std::size_t found = 0;
    for (auto _ : state) found += sigdata::findAfterCurrent(sigs, needle) != nullptr;
    if ((found > 0) != (state.range(0) != 0)) std::abort();
    state.counters["sigs"] = static_cast<double>(kCount);
}

// Where the current sig stands after a step: what the sig window asks after every key.
void BM_CurrentIndexAfterStep(benchmark::State& state) {
    sigdata::SigState sigs;
    bench::useBenchFolder(sigs, BenchDirs::instance().withSigs(1000000));
    sigdata::LoadSigs(sigs);
    sigs.SigCurrent = sigs.SigHead;
    std::size_t sum = 0;
    for (auto _ : state) {
        sigs.SigCurrent = sigs.SigCurrent->Next ? sigs.SigCurrent->Next : sigs.SigHead;
        sum += sigdata::currentIndex(sigs);
    }
    benchmark::DoNotOptimize(sum);
}

constexpr std::int64_t kSizes[] = {1000, 100000, 1000000};

void loadArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : kSizes) {
        b->Args({n, 0});
        b->Args({n, 1});
    }
}

void sizeArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : kSizes) b->Arg(n);
}

void floorArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : kSizes) {
        b->Args({n, 0});
        b->Args({n, 1});
    }
}

}  // namespace

BENCHMARK(BM_LoadSigs)
    ->Apply(loadArgs)
    ->ArgNames({"sigs", "cmdline"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndFreeSigs)->Apply(sizeArgs)->ArgName("sigs")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountAndReadOneSig)
    ->Apply(sizeArgs)
    ->ArgName("sigs")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Saves wait for the disk: real time, not CPU time.
BENCHMARK(BM_SaveSigs)
    ->Apply(sizeArgs)
    ->ArgName("sigs")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AddSig)
    ->Apply(sizeArgs)
    ->ArgName("sigs")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DeleteSig)
    ->Apply(sizeArgs)
    ->ArgName("sigs")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WriteFsyncFloor)
    ->Apply(floorArgs)
    ->ArgNames({"sigs", "atomic"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WriteActiveSig)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ImportQuotations)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->ArgNames({"into_same", "save"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_UndoImport)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("outside")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ExportSigs)
    ->Apply(sizeArgs)
    ->ArgName("sigs")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FindSig)->Arg(0)->Arg(1)->ArgName("common")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurrentIndexAfterStep)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
