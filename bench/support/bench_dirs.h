#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "sigdata/state.h"

namespace bench {

// One scratch folder for the whole benchmark program (under $TMPDIR, removed at exit), with a
// generated database folder per size, made on first use and kept for every benchmark that asks.
class BenchDirs {
  public:
    static BenchDirs& instance();

    // A folder holding SIGS.DB with count sigs, SIGSDB.CFG and EMAIL.INF.
    const std::filesystem::path& withSigs(std::size_t count);
    // An empty folder of its own, for files a benchmark writes.
    std::filesystem::path scratch(const std::string& name);

    BenchDirs(const BenchDirs&) = delete;
    BenchDirs& operator=(const BenchDirs&) = delete;

  private:
    BenchDirs();
    ~BenchDirs();

    std::filesystem::path root_;
    std::map<std::size_t, std::filesystem::path> databases_;
};

// Sets the paths of the sig state in use to the files of a generated folder and gives it reports that
// end the program on any report: a benchmark that fails must not go on timing nothing.
void useBenchFolder(sigdata::SigState& sigs, const std::filesystem::path& dir);

}  // namespace bench
