#include "manager/sig_window_openings.h"

#include "manager/commands.h"
#include "manager/sig_app.h"
#include "manager/sig_window.h"
#include "sigdata/state.h"
#include "tv/editor/memo.h"
#include "tv/app/desktop.h"

namespace wrenlist {

using namespace tv;

namespace {

// The open sig window, found by its answer to the ping, or nullptr.
TSigWindow* findOpenSigWindow() {
    if (!Desktop) return nullptr;
    return dynamic_cast<TSigWindow*>(Message(Desktop, evBroadcast, cmSigWindowPing, nullptr));
}

// Brings the open sig window to the front, or makes one. False when none could be made: the
// window was discarded with its memo, and the opening stops there.
bool bringUpSigWindow(TSigApp& app) {
    if (TSigWindow* open = findOpenSigWindow()) {
        app.SigWindow = open;
        open->Select();
        return true;
    }
    auto* window = new TSigWindow;
    app.SigWindow = window;
    if (app.InsertWindow(window) == nullptr) {
        app.SigWindow = nullptr;
        return false;
    }
    return true;
}

}  // namespace

void OpenSigWindowToAdd(TSigApp& app) {
    if (!bringUpSigWindow(app)) return;
    TView::EnableCommand(cmSigAdd);
    TView::DisableCommands({cmSigBack, cmSigForward, cmSigDelete, cmSigChoose, cmSigLast});
    // Last moves the insertion point, so it needs a current sig.
    if (sigdata::sigState().SigCurrent) TView::EnableCommand(cmSigLast);
    app.SigWindow->ShowPosition();
}

void OpenSigWindowToBrowse(TSigApp& app) {
    sigdata::SigState& state = sigdata::sigState();
    if (!bringUpSigWindow(app)) return;
    TView::EnableCommands({cmSigForward, cmSigDelete});
    TView::DisableCommands({cmSigAdd, cmSigBack, cmSigChoose});
    if (!state.ActiveSigPath.empty() && state.SigHead)
        TView::EnableCommand(cmSigChoose);
    if (state.SigHead) {
        TView::EnableCommand(cmSigLast);
    } else {
        TView::DisableCommand(cmSigLast);
    }
    state.SigCurrent = state.SigHead;
    if (state.SigCurrent) {
        app.SigWindow->ShowCurrentSig();
        if (!state.SigCurrent->Next) TView::DisableCommand(cmSigForward);
    } else {
        // The memo keeps its text; only Cancel works.
        TView::DisableCommands({cmSigBack, cmSigForward, cmSigDelete});
        app.SigWindow->ShowPosition();
    }
}

void ShowCurrentSigInWindow(TSigApp& app) {
    const bool wasOpen = findOpenSigWindow() != nullptr;
    if (!bringUpSigWindow(app)) return;
    // A new window opens in browse mode; an open one keeps its mode.
    if (!wasOpen) TView::DisableCommand(cmSigAdd);
    app.SigWindow->FollowListChange();
}

void SigCurrentChanged() {
    if (TSigWindow* open = findOpenSigWindow()) open->FollowListChange();
}

void ShowUndoneChange(TSigApp& app) {
    if (findOpenSigWindow() && TView::CommandEnabled(cmSigAdd) && SigMemo &&
        SigMemo->Text().empty())
        TView::DisableCommand(cmSigAdd);
    ShowCurrentSigInWindow(app);
}

void SaveChangedSigInWindow() {
    if (TSigWindow* open = findOpenSigWindow()) open->SaveChangedSig();
}

void FollowMemoEdits() {
    TSigWindow* open = SigMemo ? findOpenSigWindow() : nullptr;
    const bool changed = open && open->MemoChanged();
    if (changed != TView::CommandEnabled(cmSaveChangedSig)) {
        if (changed)
            TView::EnableCommand(cmSaveChangedSig);
        else
            TView::DisableCommand(cmSaveChangedSig);
    }
    if (open) open->ShowPosition();
}

}  // namespace wrenlist
