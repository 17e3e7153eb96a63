/*
 * Sets a location and writes all three to SIGSDB.CFG under a lock, first taking over what another
 * program has written there. One flag per location, in the state's caches, marks those set since
 * the file last held them; a reread keeps these and takes the others from the file. SetLocation
 * and SaveUnsavedLocations both go through commit, the second without a new path, so an unsaved
 * location can be tried again.
 */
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

std::string& locationOf(SigState& state, FileRole role) {
    switch (role) {
        case FileRole::ActiveSig:
            return state.ActiveSigPath;
        case FileRole::EmailInfo:
            return state.EmailInfoPath;
        default:
            return state.SigsDbPath;
    }
}

// The index serves the flags and `before` alike and must match their order. Any role but the two
// named gives 0, just as locationOf gives SigsDbPath.
std::size_t indexOf(FileRole role) {
    return role == FileRole::ActiveSig ? 1 : role == FileRole::EmailInfo ? 2 : 0;
}

// The locations set since SIGSDB.CFG last held them.
std::array<bool, 3>& unsaved(SigState& state) {
    return state.caches().unsavedLocations;
}

bool anyUnsaved(const SigState& state) {
    const std::array<bool, 3>& set = state.caches().unsavedLocations;
    return set[0] || set[1] || set[2];
}

// Reads SIGSDB.CFG again as at start-up and puts back what must be kept; the list is left alone.
// True when a location other than `own` changed.
bool rereadKeeping(SigState& state, std::optional<FileRole> own) {
    const std::array<std::string, 3> before = {state.SigsDbPath, state.ActiveSigPath,
                                               state.EmailInfoPath};
    // A copy: what is added to it below is kept for this reread without being marked unsaved.
    std::array<bool, 3> keep = unsaved(state);
    // Keeps the old path just until commit sets the new one, so another program's change of this
    // location does not count as a change of the others.
    if (own) keep[indexOf(*own)] = true;
    // Unsaved list changes belong to the database they were made on; a new SigsDbPath would send
    // the next save of this list to a different file.
    if (ListHasUnsavedChanges(state)) keep[indexOf(FileRole::SigsDb)] = true;
    // ReadConfig sets both pointers to null, which would lose the list still in memory.
    TSigNode* const head = state.SigHead;
    TSigNode* const current = state.SigCurrent;
    static_cast<void>(ReadConfig(state));  // ConfigFound says whether it was read
    state.SigHead = head;
    state.SigCurrent = current;
    bool others = false;
    // With only the active sig flagged and EmailInfo as `own`, just the database path comes from
    // the file, and `others` turns true if it differs.
    for (FileRole role : kLocationRoles) {
        const std::size_t i = indexOf(role);
        // A file gone between the look and the read keeps every location.
        if (keep[i] || !state.ConfigFound)
            locationOf(state, role) = before[i];
        else if (locationOf(state, role) != before[i])
            others = true;
    }
    state.ConfigFound = true;
    return others;
}

LocationResult commit(SigState& state, std::optional<std::pair<FileRole, std::string>> change) {
    LocationResult result;
    detail::LockedSave step(state, kConfigFileName);
    result.busy = !step.mayWrite();
    if (!result.busy && detail::configChangedOutside(state)) {
        result.reloaded = true;
        result.otherLocations =
            rereadKeeping(state, change ? std::optional<FileRole>(change->first) : std::nullopt);
    }
    if (change) {
        locationOf(state, change->first) = std::move(change->second);
        // Flagged before the write, so that a failed or busy save leaves it to a later commit.
        unsaved(state)[indexOf(change->first)] = true;
    }
    // WriteConfig writes all three paths at once, so one success clears every flag.
    if (!result.busy && anyUnsaved(state) && WriteConfig(state)) unsaved(state) = {};
    result.saved = !result.busy && !anyUnsaved(state);
    step.finish();
    if (result.reloaded) state.reports().reportConfigReloaded();
    if (result.busy) state.reports().reportSaveBusy(FileRole::Config);
    return result;
}

}  // namespace

LocationResult SetLocation(SigState& state, FileRole role, std::string path) {
    return commit(state, std::make_pair(role, std::move(path)));
}

bool LocationsHaveUnsavedChanges(const SigState& state) {
    return anyUnsaved(state);
}

bool SaveUnsavedLocations(SigState& state) {
    if (!anyUnsaved(state)) return true;
    return commit(state, std::nullopt).saved;
}

// Drops only the flags: the paths stay in memory, and a later reread may replace them.
void ForgetUnsavedLocations(SigState& state) {
    unsaved(state) = {};
}

}  // namespace sigdata
