/*
 * Decides by file identity, not by the spelling of a path, whether a location's file already has
 * another role. sharedFileRole looks only at the pairs mayShare forbids, heldFileRole at every
 * role; both return the first match in the order database, active sig, e-mail info, SIGSDB.CFG.
 */
#include "sigdata/file_roles.h"

#include "platform/files/file_identity.h"
#include "sigdata/state.h"

namespace sigdata {
namespace {

bool mayShare(FileRole a, FileRole b) {
    if (a == FileRole::ActiveSig || b == FileRole::ActiveSig) return false;
    const bool dbAndInfo = (a == FileRole::SigsDb && b == FileRole::EmailInfo) ||
                           (a == FileRole::EmailInfo && b == FileRole::SigsDb);
    return !dbAndInfo;
}

const std::string& locationOf(const SigState& state, FileRole role) {
    // Static because a reference to it is returned: a plain local string would be gone before the
    // caller reads it.
    static const std::string config = kConfigFileName;
    switch (role) {
        case FileRole::SigsDb:
            return state.SigsDbPath;
        case FileRole::ActiveSig:
            return state.ActiveSigPath;
        case FileRole::EmailInfo:
            return state.EmailInfoPath;
        case FileRole::Config:
            break;
    }
    return config;
}

}  // namespace

std::optional<FileRole> sharedFileRole(const SigState& state, FileRole role,
                                       const std::string& path) {
    for (FileRole other :
         {FileRole::SigsDb, FileRole::ActiveSig, FileRole::EmailInfo, FileRole::Config}) {
        // A role is not tested against itself, so setting a location to the file it already names
        // is no conflict.
        if (other == role || mayShare(role, other)) continue;
        if (files::sameFile(path, locationOf(state, other))) return other;
    }
    return std::nullopt;
}

std::optional<FileRole> heldFileRole(const SigState& state, const std::string& path) {
    for (FileRole role :
         {FileRole::SigsDb, FileRole::ActiveSig, FileRole::EmailInfo, FileRole::Config}) {
        if (files::sameFile(path, locationOf(state, role))) return role;
    }
    return std::nullopt;
}

std::string_view fileRoleName(FileRole role) {
    switch (role) {
        case FileRole::SigsDb:
            return "the sig database";
        case FileRole::ActiveSig:
            return "the active sig file";
        case FileRole::EmailInfo:
            return "the e-mail info file";
        case FileRole::Config:
            break;
    }
    return "SIGSDB.CFG";
}

}  // namespace sigdata
