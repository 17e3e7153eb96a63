// SIGSDB.CFG of any bytes: ReadConfig must give the paths the reading rules give (groups of three
// lines, a later group winning, 79 characters at most), and WriteConfig must write them back as
// three CR LF lines that read the same again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "sigdata/sigdata.h"

namespace {

struct Paths {
    std::string db, active, info;
    bool operator==(const Paths&) const = default;
};

Paths modelPaths(std::string_view bytes) {
    wren_fuzz::ModelReader reader(bytes);
    Paths p;
    while (!reader.atEnd()) {
        p.db = reader.readLine(sigdata::kMaxPathChars);
        p.active = reader.readLine(sigdata::kMaxPathChars);
        p.info = reader.readLine(sigdata::kMaxPathChars);
    }
    return p;
}

Paths readPaths() {
    sigdata::ReadConfig();
    FUZZ_CHECK(sigdata::ConfigFound, "SIGSDB.CFG exists");
    FUZZ_CHECK(!sigdata::SigHead && !sigdata::SigCurrent, "ReadConfig empties the list");
    return {sigdata::SigsDbPath, sigdata::ActiveSigPath, sigdata::EmailInfoPath};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wren_fuzz::scratchDir();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    wren_fuzz::writeFile(sigdata::kConfigFileName, bytes);
    sigdata::resetState();

    const Paths read = readPaths();
    FUZZ_CHECK(read == modelPaths(bytes), "paths as the reading rules give them");

    sigdata::WriteConfig();
    const std::string written = read.db + "\r\n" + read.active + "\r\n" + read.info + "\r\n";
    FUZZ_CHECK(wren_fuzz::readFile(sigdata::kConfigFileName) == written, "three CR LF lines");
    // A path never holds a CR or a 26 (the reader ends a line there), so it reads back the same.
    FUZZ_CHECK(readPaths() == read, "a written config reads back the same");
    sigdata::resetState();
    return 0;
}
