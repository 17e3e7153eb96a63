#include "sigdata/location_commit.h"

#include <array>
#include <optional>
#include <utility>

#include "sigdata/config_file.h"
#include "sigdata/config_stamp.h"
#include "sigdata/list_commit.h"
#include "sigdata/locked_save.h"
#include "sigdata/sig_reports.h"
#include "sigdata/state.h"

namespace sigdata {
namespace {

constexpr std::array<FileRole, 3> kLocationRoles = {FileRole::SigsDb, FileRole::ActiveSig,
                                                    FileRole::EmailInfo};

std::string& locationOf(FileRole role) {
    SigState& state = sigState();
    switch (role) {
        case FileRole::ActiveSig:
            return state.ActiveSigPath;
        case FileRole::EmailInfo:
            return state.EmailInfoPath;
        default:
            return state.SigsDbPath;
    }
}

std::size_t indexOf(FileRole role) {
    return role == FileRole::ActiveSig ? 1 : role == FileRole::EmailInfo ? 2 : 0;
}

// The locations set since SIGSDB.CFG last held them.
std::array<bool, 3>& unsaved() {
    return detail::caches().unsavedLocations;
}

bool anyUnsaved() {
    return unsaved()[0] || unsaved()[1] || unsaved()[2];
}

// Reads SIGSDB.CFG again as at start-up and puts back what must be kept; the list is left alone.
// True when a location other than `own` changed.
bool rereadKeeping(std::optional<FileRole> own) {
    SigState& state = sigState();
    const std::array<std::string, 3> before = {state.SigsDbPath, state.ActiveSigPath,
                                               state.EmailInfoPath};
    std::array<bool, 3> keep = unsaved();
    if (own) keep[indexOf(*own)] = true;
    if (ListHasUnsavedChanges()) keep[indexOf(FileRole::SigsDb)] = true;
    TSigNode* const head = state.SigHead;
    TSigNode* const current = state.SigCurrent;
    static_cast<void>(ReadConfig());  // ConfigFound says whether it was read
    state.SigHead = head;
    state.SigCurrent = current;
    bool others = false;
    for (FileRole role : kLocationRoles) {
        const std::size_t i = indexOf(role);
        // A file gone between the look and the read keeps every location.
        if (keep[i] || !state.ConfigFound)
            locationOf(role) = before[i];
        else if (locationOf(role) != before[i])
            others = true;
    }
    state.ConfigFound = true;
    return others;
}

LocationResult commit(std::optional<std::pair<FileRole, std::string>> change) {
    LocationResult result;
    detail::LockedSave step(kConfigFileName);
    result.busy = !step.mayWrite();
    if (!result.busy && detail::configChangedOutside()) {
        result.reloaded = true;
        result.otherLocations =
            rereadKeeping(change ? std::optional<FileRole>(change->first) : std::nullopt);
    }
    if (change) {
        locationOf(change->first) = std::move(change->second);
        unsaved()[indexOf(change->first)] = true;
    }
    if (!result.busy && anyUnsaved() && WriteConfig()) unsaved() = {};
    result.saved = !result.busy && !anyUnsaved();
    step.finish();
    if (result.reloaded) sigState().reports().reportConfigReloaded();
    if (result.busy) sigState().reports().reportSaveBusy(FileRole::Config);
    return result;
}

}  // namespace

LocationResult SetLocation(FileRole role, std::string path) {
    return commit(std::make_pair(role, std::move(path)));
}

bool LocationsHaveUnsavedChanges() {
    return anyUnsaved();
}

bool SaveUnsavedLocations() {
    if (!anyUnsaved()) return true;
    return commit(std::nullopt).saved;
}

void ForgetUnsavedLocations() {
    unsaved() = {};
}

}  // namespace sigdata
