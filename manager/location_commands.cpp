#include "manager/location_commands.h"

#include <optional>
#include <string>
#include <string_view>

#include "manager/command_context.h"
#include "manager/commands.h"
#include "manager/location_choice.h"
#include "manager/location_roles.h"
#include "manager/location_sigbase.h"
#include "manager/locations_window.h"
#include "manager/messages.h"
#include "manager/sig_window_openings.h"
#include "manager/unsaved_changes.h"
#include "sigdata/list_commit.h"
#include "sigdata/location_commit.h"
#include "sigdata/sig_database.h"
#include "sigdata/state.h"
#include "sigdata/undo_history.h"
#include "tv/app/desktop.h"
#include "tv/app/program.h"

namespace wrenlist {
namespace {

using namespace tv;

// The commands follow the locations, not the list: they are enabled also when the chosen
// database holds no sig, and never disabled here.
void enableChoosingWhenReady(const sigdata::SigState& state) {
    if (!state.SigsDbPath.empty() && !state.ActiveSigPath.empty()) {
        TView::EnableCommands({cmChooseSig, cmSigChoose});
    }
}

// Sets the commands that follow the locations after another program's SIGSDB.CFG was read: a
// location may have been set or emptied there.
void followLocations(const sigdata::SigState& state) {
    if (state.SigsDbPath.empty())
        TView::DisableCommands({cmAddSig, cmDeleteSig, cmDisplaySigs, cmImportSigs});
    else
        TView::EnableCommands({cmAddSig, cmDeleteSig, cmDisplaySigs, cmImportSigs});
    if (state.SigsDbPath.empty() || state.ActiveSigPath.empty())
        TView::DisableCommands({cmChooseSig, cmSigChoose});
    else
        enableChoosingWhenReady(state);
}

// The database the list came from, as it was when SIGSDB.CFG was read again: another program
// may have chosen another one there, which is then loaded as F3 would (not created).
void followDatabaseLocation(sigdata::SigState& state, const std::string& before) {
    if (state.SigsDbPath == before) return;
    sigdata::FreeSigs(state);
    SigCurrentChanged();
    if (!state.SigsDbPath.empty()) sigdata::LoadSigs(state);
}

// Runs the file dialog; nothing when nothing was chosen or the chosen file may not take this role.
std::optional<std::string> chooseLocation(const CommandContext& context, std::string_view title,
                                          sigdata::FileRole role) {
    std::optional<std::string> path = ChooseLocationFile(context, title);
    if (!path || !MayTakeLocation(context.state(), role, *path)) return std::nullopt;
    return path;
}

// Stores the path in the location and in SIGSDB.CFG. A SIGSDB.CFG that cannot be saved is
// reported by the save; the location in memory keeps the new path all the same, unsaved.
void storeLocation(sigdata::SigState& state, sigdata::FileRole role, std::string path) {
    const std::string database = state.SigsDbPath;
    const sigdata::LocationResult saved = sigdata::SetLocation(state, role, std::move(path));
    if (saved.otherLocations) {
        if (role != sigdata::FileRole::SigsDb) followDatabaseLocation(state, database);
        followLocations(state);
        SigCurrentChanged();
    }
}

// The active sig and e-mail info locations: what follows them is what choosing a sig needs.
void chooseWritingLocation(const CommandContext& context, std::string_view title,
                           sigdata::FileRole role) {
    std::optional<std::string> path = chooseLocation(context, title, role);
    if (!path) return;
    storeLocation(context.state(), role, std::move(*path));
    enableChoosingWhenReady(context.state());
    SigCurrentChanged();
}

}  // namespace

void SetSigbase(const CommandContext& context) {
    sigdata::SigState& state = context.state();
    std::optional<std::string> path =
        chooseLocation(context, kSigsDbDialogTitle, sigdata::FileRole::SigsDb);
    // The list is given up for the new one: changes only it holds are saved or dropped first.
    if (!path || !SaveOrDropUnsaved(state)) return;
    sigdata::ForgetUnsavedList(state);
    storeLocation(state, sigdata::FileRole::SigsDb, std::move(*path));
    const bool there = CreateSigbaseIfMissing(state.SigsDbPath);
    sigdata::FreeSigs(state);
    // The changes made so far were changes of the other list: they cannot be undone in this one.
    sigdata::forgetUndoHistory(state);
    // An open sig window lets go of the old list before any box of the load can redraw it.
    SigCurrentChanged();
    // A database that could not be made starts as an empty list (its box was the report); the
    // first save tries to create it again.
    if (there) sigdata::LoadSigs(state);
    TView::EnableCommands({cmAddSig, cmDeleteSig, cmDisplaySigs, cmImportSigs});
    enableChoosingWhenReady(state);
    SigCurrentChanged();
}

void ChooseActiveSig(const CommandContext& context) {
    chooseWritingLocation(context, kActiveSigDialogTitle, sigdata::FileRole::ActiveSig);
}

void ChooseEmailInfo(const CommandContext& context) {
    chooseWritingLocation(context, kEmailInfoDialogTitle, sigdata::FileRole::EmailInfo);
}

TLocationsWindow* ViewLocations(const CommandContext& context) {
    TView* answer = Message(Desktop, evBroadcast, cmLocationsPing, nullptr);
    if (auto* open = dynamic_cast<TLocationsWindow*>(answer)) {
        open->Select();
        return open;
    }
    auto* window = new TLocationsWindow(context.state());
    // A refused window is already deleted.
    return context.insertWindow(window) ? window : nullptr;
}

}  // namespace wrenlist
