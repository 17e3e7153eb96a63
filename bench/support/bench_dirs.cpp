/*
 * Gives the benchmarks their files: one temporary root made at the first instance() call, with
 * generated databases and scratch folders below it. A database folder is made once per sig count
 * and then shared, while a scratch folder is emptied at each request. useBenchFolder points a
 * SigState at such a folder and ends the program on its reports through std::exit, which still
 * destroys the static and so removes the root.
 */
#include "bench/support/bench_dirs.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/gen/bench_files.h"
#include "sigdata/sigdata.h"

namespace bench {

BenchDirs& BenchDirs::instance() {
    static BenchDirs dirs;
    return dirs;
}

BenchDirs::BenchDirs() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/wren-bench.XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it gets the string's own buffer.
    if (!mkdtemp(pattern.data())) {
        std::perror("wren bench: mkdtemp");
        std::exit(1);
    }
    root_ = pattern;
}

BenchDirs::~BenchDirs() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, ignored);
}

const std::filesystem::path& BenchDirs::withSigs(std::size_t count) {
    auto it = databases_.find(count);
    if (it == databases_.end()) {
        const std::filesystem::path dir = root_ / ("db-" + std::to_string(count));
        writeBenchFiles(dir, count, kDefaultSeed, false);
        // A map never moves its entries, so references returned earlier stay valid as more sizes
        // are added.
        it = databases_.emplace(count, dir).first;
    }
    return it->second;
}

std::filesystem::path BenchDirs::scratch(const std::string& name) {
    const std::filesystem::path dir = root_ / ("scratch-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

namespace {

[[noreturn]] void failed(std::string_view what) {
    std::fprintf(stderr, "wren bench: %.*s\n", static_cast<int>(what.size()), what.data());
    std::exit(1);
}

class BenchReports : public sigdata::Reports {
    void reportIoError(int code) override { failed("I/O error " + std::to_string(code)); }
    void reportEmailInfoNotOpened() override { failed("e-mail info file not opened"); }
    void reportNoSigs() override { failed("no sigs"); }
};

}  // namespace

void useBenchFolder(sigdata::SigState& sigs, const std::filesystem::path& dir) {
    sigs.SigsDbPath = (dir / kDbName).string();
    sigs.ActiveSigPath = (dir / kActiveSigName).string();
    sigs.EmailInfoPath = (dir / kEmailInfoName).string();
    sigs.ConfigFound = true;
    // Stateless, so one serves every benchmark.
    static BenchReports reports;
    sigs.setReports(&reports);
    sigs.options = {};
}

}  // namespace bench
