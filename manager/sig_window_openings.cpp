#include "manager/sig_window_openings.h"

#include "manager/command_context.h"
#include "manager/commands.h"
#include "manager/sig_window.h"
#include "sigdata/state.h"
#include "tv/app/desktop.h"
#include "tv/app/program.h"
#include "tv/editor/memo.h"

namespace wrenlist {

using namespace tv;

namespace {

// The open sig window, found by its answer to the ping, or nullptr.
TSigWindow* findOpenSigWindow() {
    if (!Desktop) return nullptr;
    return dynamic_cast<TSigWindow*>(Message(Desktop, evBroadcast, cmSigWindowPing, nullptr));
}

// Brings the open sig window to the front, or makes one. nullptr when none could be made: the
// window was discarded with its memo, and the opening stops there.
TSigWindow* bringUpSigWindow(const CommandContext& context) {
    if (TSigWindow* open = findOpenSigWindow()) {
        open->Select();
        return open;
    }
    auto* window = new TSigWindow(context.state());
    return context.insertWindow(window) ? window : nullptr;
}

}  // namespace

TSigWindow* OpenSigWindowToAdd(const CommandContext& context) {
    TSigWindow* window = bringUpSigWindow(context);
    if (!window) return nullptr;
    TView::EnableCommand(cmSigAdd);
    TView::DisableCommands({cmSigBack, cmSigForward, cmSigDelete, cmSigChoose, cmSigLast});
    // Last moves the insertion point, so it needs a current sig.
    if (context.state().SigCurrent) TView::EnableCommand(cmSigLast);
    window->ShowPosition();
    return window;
}

TSigWindow* OpenSigWindowToBrowse(const CommandContext& context) {
    sigdata::SigState& state = context.state();
    TSigWindow* window = bringUpSigWindow(context);
    if (!window) return nullptr;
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
        window->ShowCurrentSig();
        if (!state.SigCurrent->Next) TView::DisableCommand(cmSigForward);
    } else {
        // The memo keeps its text; only Cancel works.
        TView::DisableCommands({cmSigBack, cmSigForward, cmSigDelete});
        window->ShowPosition();
    }
    return window;
}

TSigWindow* ShowCurrentSigInWindow(const CommandContext& context) {
    const bool wasOpen = findOpenSigWindow() != nullptr;
    TSigWindow* window = bringUpSigWindow(context);
    if (!window) return nullptr;
    // A new window opens in browse mode; an open one keeps its mode.
    if (!wasOpen) TView::DisableCommand(cmSigAdd);
    window->FollowListChange();
    return window;
}

void SigCurrentChanged() {
    if (TSigWindow* open = findOpenSigWindow()) open->FollowListChange();
}

TSigWindow* ShowUndoneChange(const CommandContext& context) {
    if (findOpenSigWindow() && TView::CommandEnabled(cmSigAdd) && SigMemo &&
        SigMemo->Text().empty())
        TView::DisableCommand(cmSigAdd);
    return ShowCurrentSigInWindow(context);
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
