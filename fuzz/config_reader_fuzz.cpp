// SIGSDB.CFG of any bytes: ReadConfig must give the paths the reading rules give (groups of three
// lines, a later group winning; a line over 79 characters is no location and is flagged as too
// long), and WriteConfig must write them back as three CR LF lines that read the same again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "sigdata/sigdata.h"

namespace {

struct Paths {
    std::string db, active, info;
    bool dbLong = false, activeLong = false, infoLong = false;
    bool operator==(const Paths&) const = default;
};

// One line as a location: kept whole up to 79 characters, none at all when longer.
void modelLocation(wren_fuzz::ModelReader& reader, std::string& path, bool& tooLong) {
    path = reader.readLine(sigdata::kMaxPathChars + 1);
    tooLong = path.size() > sigdata::kMaxPathChars;
    if (tooLong) path.clear();
}

Paths modelPaths(std::string_view bytes) {
    wren_fuzz::ModelReader reader(bytes);
    Paths p;
    while (!reader.atEnd()) {
        modelLocation(reader, p.db, p.dbLong);
        modelLocation(reader, p.active, p.activeLong);
        modelLocation(reader, p.info, p.infoLong);
    }
    return p;
}

Paths readPaths(sigdata::SigState& state) {
    static_cast<void>(sigdata::ReadConfig(state));
    FUZZ_CHECK(state.ConfigFound, "SIGSDB.CFG exists");
    FUZZ_CHECK(!state.SigHead && !state.SigCurrent,
               "ReadConfig empties the list");
    const sigdata::ConfigLinesTooLong& tooLong = state.ConfigTooLong;
    return {state.SigsDbPath,
            state.ActiveSigPath,
            state.EmailInfoPath,
            tooLong.sigsDb,
            tooLong.activeSig,
            tooLong.emailInfo};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wren_fuzz::scratchDir();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    wren_fuzz::writeFile(sigdata::kConfigFileName, bytes);
    sigdata::SigState state;

    const Paths read = readPaths(state);
    FUZZ_CHECK(read == modelPaths(bytes), "paths as the reading rules give them");

    sigdata::WriteConfig(state);
    const std::string written = read.db + "\r\n" + read.active + "\r\n" + read.info + "\r\n";
    FUZZ_CHECK(wren_fuzz::readFile(sigdata::kConfigFileName) == written, "three CR LF lines");
    // A path never holds a CR or a 26 (the reader ends a line there), so it reads back the same.
    Paths back = readPaths(state);
    FUZZ_CHECK(!back.dbLong && !back.activeLong && !back.infoLong, "a written line is never too long");
    back.dbLong = read.dbLong, back.activeLong = read.activeLong, back.infoLong = read.infoLong;
    FUZZ_CHECK(back == read, "a written config reads back the same");
    return 0;
}
