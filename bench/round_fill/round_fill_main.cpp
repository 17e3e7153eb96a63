// wren_bench_round_fill DIR FRACTION [MAX_LINES MAX_COLUMNS]: gives the database of DIR (its
// SIGSDB.CFG) a no-repeat memory in which that fraction of its sigs, drawn at random, is used, at
// the place wrenpick looks for it ($XDG_STATE_HOME or $HOME). Prints the memory's size, and how
// many sigs fit the limits, so that a benchmark can time a round in its middle.

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "sigdata/round_memory_file.h"
#include "sigdata/sig_hash.h"
#include "sigdata/sig_shape.h"
#include "sigdata/sigdata.h"

int main(int argc, char** argv) {
    if ((argc != 3 && argc != 5) || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: %s DIR FRACTION [MAX_LINES MAX_COLUMNS]\n", argv[0]);
        return 2;
    }
    const double fraction = std::atof(argv[2]);
    const sigdata::SigLimits limits{argc == 5 ? std::strtoul(argv[3], nullptr, 10) : 0,
                                    argc == 5 ? std::strtoul(argv[4], nullptr, 10) : 0};
    sigdata::SigState sigs;
    static_cast<void>(sigdata::ReadConfig(sigs));  // ConfigFound says whether it was read
    char real[PATH_MAX];
    if (!sigdata::LoadSigs(sigs) || !::realpath(sigs.SigsDbPath.c_str(), real)) {
        std::fprintf(stderr, "%s: cannot read the database of %s\n", argv[0], argv[1]);
        return 1;
    }
    std::mt19937_64 engine(1);
    std::bernoulli_distribution pick(fraction);
    sigdata::RoundMemory memory{real, {}, false, 0};
    std::size_t fitting = 0;
    for (const sigdata::TSigNode* n = sigs.SigHead; n; n = n->Next) {
        if (limits.admits(n->Text)) ++fitting;
        if (pick(engine)) memory.used.push_back(sigdata::sigHash(n->Text));
    }
    std::sort(memory.used.begin(), memory.used.end());
    memory.used.erase(std::unique(memory.used.begin(), memory.used.end()), memory.used.end());
    if (!memory.used.empty()) {
        memory.hasLast = true;
        memory.last = memory.used.front();
    }
    const std::string folder =
        sigdata::roundMemoryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    std::string failedAt;
    if (folder.empty() || sigdata::makeRoundMemoryFolder(folder, failedAt) != 0) {
        std::fprintf(stderr, "%s: no folder for the memory\n", argv[0]);
        return 1;
    }
    const std::string path = folder + "/" + sigdata::roundMemoryFileName(real);
    if (sigdata::saveRoundMemory(path, memory) != 0) {
        std::fprintf(stderr, "%s: cannot save %s\n", argv[0], path.c_str());
        return 1;
    }
    std::printf("%zu sigs, %zu used, %zu fit, memory %zu bytes\n", sigs.SigCount,
                memory.used.size(), fitting, sigdata::encodeRoundMemory(memory).size());
    return 0;
}
