#include "manager/location_commands.h"

#include <optional>
#include <string>
#include <string_view>

#include "manager/commands.h"
#include "manager/location_choice.h"
#include "manager/location_roles.h"
#include "manager/location_sigbase.h"
#include "manager/locations_window.h"
#include "manager/messages.h"
#include "manager/sig_app.h"
#include "manager/sig_window_openings.h"
#include "manager/unsaved_changes.h"
#include "sigdata/list_commit.h"
#include "sigdata/location_commit.h"
#include "sigdata/sig_database.h"
#include "sigdata/state.h"
#include "sigdata/undo_history.h"
#include "tv/app/desktop.h"

namespace wrenlist {
namespace {

using namespace tv;

// The commands follow the locations, not the list: they are enabled also when the chosen
// database holds no sig, and never disabled here.
void enableChoosingWhenReady() {
    sigdata::SigState& state = sigdata::sigState();
    if (!state.SigsDbPath.empty() && !state.ActiveSigPath.empty()) {
        TView::EnableCommands({cmChooseSig, cmSigChoose});
    }
}

// Sets the commands that follow the locations after another program's SIGSDB.CFG was read: a
// location may have been set or emptied there.
void followLocations() {
    sigdata::SigState& state = sigdata::sigState();
    if (state.SigsDbPath.empty())
        TView::DisableCommands({cmAddSig, cmDeleteSig, cmDisplaySigs, cmImportSigs});
    else
        TView::EnableCommands({cmAddSig, cmDeleteSig, cmDisplaySigs, cmImportSigs});
    if (state.SigsDbPath.empty() || state.ActiveSigPath.empty())
        TView::DisableCommands({cmChooseSig, cmSigChoose});
    else
        enableChoosingWhenReady();
}

// The database the list came from, as it was when SIGSDB.CFG was read again: another program
// may have chosen another one there, which is then loaded as F3 would (not created).
void followDatabaseLocation(const std::string& before) {
    sigdata::SigState& state = sigdata::sigState();
    if (state.SigsDbPath == before) return;
    sigdata::FreeSigs();
    SigCurrentChanged();
    if (!state.SigsDbPath.empty()) sigdata::LoadSigs();
}

// Runs the file dialog; nothing when nothing was chosen or the chosen file may not take this role.
std::optional<std::string> chooseLocation(TSigApp& app, std::string_view title,
                                          sigdata::FileRole role) {
    std::optional<std::string> path = ChooseLocationFile(app, title);
    if (!path || !MayTakeLocation(role, *path)) return std::nullopt;
    return path;
}

// Stores the path in the location and in SIGSDB.CFG. A SIGSDB.CFG that cannot be saved is
// reported by the save; the location in memory keeps the new path all the same, unsaved.
void storeLocation(sigdata::FileRole role, std::string path) {
    const std::string database = sigdata::sigState().SigsDbPath;
    const sigdata::LocationResult saved = sigdata::SetLocation(role, std::move(path));
    if (saved.otherLocations) {
        if (role != sigdata::FileRole::SigsDb) followDatabaseLocation(database);
        followLocations();
        SigCurrentChanged();
    }
}

// The active sig and e-mail info locations: what follows them is what choosing a sig needs.
void chooseWritingLocation(TSigApp& app, std::string_view title, sigdata::FileRole role) {
    std::optional<std::string> path = chooseLocation(app, title, role);
    if (!path) return;
    storeLocation(role, std::move(*path));
    enableChoosingWhenReady();
    SigCurrentChanged();
}

}  // namespace

void SetSigbase(TSigApp& app) {
    std::optional<std::string> path =
        chooseLocation(app, kSigsDbDialogTitle, sigdata::FileRole::SigsDb);
    // The list is given up for the new one: changes only it holds are saved or dropped first.
    if (!path || !SaveOrDropUnsaved()) return;
    sigdata::ForgetUnsavedList();
    storeLocation(sigdata::FileRole::SigsDb, std::move(*path));
    const bool there = CreateSigbaseIfMissing(sigdata::sigState().SigsDbPath);
    sigdata::FreeSigs();
    // The changes made so far were changes of the other list: they cannot be undone in this one.
    sigdata::forgetUndoHistory();
    // An open sig window lets go of the old list before any box of the load can redraw it.
    SigCurrentChanged();
    // A database that could not be made starts as an empty list (its box was the report); the
    // first save tries to create it again.
    if (there) sigdata::LoadSigs();
    TView::EnableCommands({cmAddSig, cmDeleteSig, cmDisplaySigs, cmImportSigs});
    enableChoosingWhenReady();
    SigCurrentChanged();
}

void ChooseActiveSig(TSigApp& app) {
    chooseWritingLocation(app, kActiveSigDialogTitle, sigdata::FileRole::ActiveSig);
}

void ChooseEmailInfo(TSigApp& app) {
    chooseWritingLocation(app, kEmailInfoDialogTitle, sigdata::FileRole::EmailInfo);
}

void ViewLocations(TSigApp& app) {
    TView* answer = Message(Desktop, evBroadcast, cmLocationsPing, nullptr);
    if (auto* open = dynamic_cast<TLocationsWindow*>(answer)) {
        app.LocationsWindow = open;
        open->Select();
        return;
    }
    auto* window = new TLocationsWindow();
    app.LocationsWindow = window;
    // A refused window is already deleted; the field must not keep pointing at it.
    if (!app.InsertWindow(window)) app.LocationsWindow = nullptr;
}

}  // namespace wrenlist
