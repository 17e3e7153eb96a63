#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sigdata/state.h"
#include "support/sig_folder.h"
#include "support/temp_dir.h"

// The files of a working folder of both programs, written as a user's tools would leave them.

namespace wren_test {

// The name both programs look for in the current folder, as the code spells it.
using sigdata::kConfigFileName;

inline const std::string kEmailInfoLine = "A. Writer\r\n";

// The bytes of SIGSDB.CFG with the three locations.
inline std::string configBytes(const std::string& sigsDb, const std::string& activeSig,
                               const std::string& emailInfo) {
    return sigsDb + "\r\n" + activeSig + "\r\n" + emailInfo + "\r\n";
}

// SIGSDB.CFG of a folder that holds all three files under their usual names.
inline const std::string kFolderConfig = configBytes("SIGS.DB", "ACTIVE.SIG", "EMAIL.INF");

// The bytes of a database file of these sigs: each record the text and a NUL.
inline std::string records(const std::vector<std::string>& sigs) {
    std::string bytes;
    for (const auto& s : sigs) bytes += s + '\0';
    return bytes;
}

// The pieces of `bytes` each ended by `end`; what follows the last end is left out.
inline std::vector<std::string> piecesEndedBy(const std::string& bytes, const std::string& end) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = bytes.find(end, start)) != std::string::npos; start = at + end.size())
        pieces.push_back(bytes.substr(start, at - start));
    return pieces;
}

// The sigs of a database file (what records() wrote), in order.
inline std::vector<std::string> recordsOf(const std::string& database) {
    return piecesEndedBy(database, std::string(1, '\0'));
}

// The lines of SIGSDB.CFG, each ended by CR LF.
inline std::vector<std::string> configLinesOf(const std::string& config) {
    return piecesEndedBy(config, "\r\n");
}

// SIGSDB.CFG naming SIGS.DB, the active sig file and EMAIL.INF beside it, SIGS.DB holding
// `database` and EMAIL.INF `emailInfo`. The active sig file is not made; an empty name leaves its
// location unset.
inline void writeSigFolder(const std::filesystem::path& dir, const std::string& database,
                           const std::string& emailInfo = kEmailInfoLine,
                           const std::string& activeSig = "ACTIVE.SIG") {
    writeBytes((dir / kConfigFileName).string(), configBytes("SIGS.DB", activeSig, "EMAIL.INF"));
    writeBytes((dir / "SIGS.DB").string(), database);
    writeBytes((dir / "EMAIL.INF").string(), emailInfo);
}

}  // namespace wren_test
