#include <string>
#include <string_view>

#include "manager/commands.h"
#include "manager/messages.h"
#include "manager/position_note.h"
#include "manager/sig_memo_record.h"
#include "manager/sig_window.h"
#include "sigdata/active_sig.h"
#include "sigdata/sig_edits.h"
#include "sigdata/sig_list.h"
#include "sigdata/sig_position.h"
#include "sigdata/state.h"
#include "tv/app/message_box.h"
#include "tv/editor/memo.h"

// The operations of the sig window's buttons. Each one checks that it has a node to act on, so a
// press that arrives after an outside change of the list does nothing instead of following a
// missing neighbour.

namespace wrenlist {

using namespace tv;

namespace {

bool inAddMode() {
    return TView::CommandEnabled(cmSigAdd);
}

void setCommand(std::uint16_t command, bool enable) {
    if (enable) {
        TView::EnableCommand(command);
    } else {
        TView::DisableCommand(command);
    }
}

}  // namespace

void TSigWindow::AddMemoAsSig() {
    if (!SigMemo) return;
    std::string text;
    {
        SigMemoRecord record;
        SigMemo->GetData(&record);
        // An empty memo makes a sig with an empty text.
        text.assign(record.buffer, record.length);
    }
    ClearMemo();
    // The next sig can be typed at once: on the button, its letter and Space would press it.
    SigMemo->Select();
    // After SigCurrent (first in an empty list); it becomes current and is counted. A list that
    // another program's save made us load again is shown before the save can report anything.
    sigdata::AddSig(text, [this](bool reloaded) {
        if (reloaded) FollowListChange();
    });
}

bool TSigWindow::MemoChanged() const {
    sigdata::SigState& state = sigdata::sigState();
    if (!SigMemo || !state.SigCurrent || inAddMode()) return false;
    return SigMemo->Text() != ShownText(state.SigCurrent);
}

void TSigWindow::SaveChangedSig() {
    if (!MemoChanged()) return;
    const std::string text(SigMemo->Text());
    // The memo already shows the new text; only a list loaded again must be shown anew.
    sigdata::ChangeSig(sigdata::sigState().SigCurrent, text, [this](bool reloaded) {
        if (reloaded)
            FollowListChange();
        else
            ShowPosition();
    });
}

void TSigWindow::StepBack() {
    sigdata::SigState& state = sigdata::sigState();
    if (!state.SigCurrent || !state.SigCurrent->Prev) return;
    state.SigCurrent = state.SigCurrent->Prev;
    if (state.SigCurrent->Next) EnableCommand(cmSigForward);
    if (!state.SigCurrent->Prev) DisableCommand(cmSigBack);
    ShowCurrentSig();
}

void TSigWindow::StepForward() {
    sigdata::SigState& state = sigdata::sigState();
    if (!state.SigCurrent || !state.SigCurrent->Next) return;
    state.SigCurrent = state.SigCurrent->Next;
    if (state.SigCurrent->Prev) EnableCommand(cmSigBack);
    ShowCurrentSig();
    if (!state.SigCurrent->Next) DisableCommand(cmSigForward);
}

void TSigWindow::StepToLast() {
    sigdata::SigState& state = sigdata::sigState();
    if (!state.SigCurrent) return;
    while (state.SigCurrent->Next) state.SigCurrent = state.SigCurrent->Next;
    // In add mode only the insertion point moves: the text being typed stays.
    if (!inAddMode()) {
        if (state.SigCurrent->Prev) EnableCommand(cmSigBack);
        ShowCurrentSig();
    }
    DisableCommand(cmSigForward);
}

void TSigWindow::DeleteCurrentSig() {
    sigdata::SigState& state = sigdata::sigState();
    if (!state.SigCurrent) return;
    if (MessageBox(kDeleteQuestion, mfConfirmation | mfYesButton | mfNoButton) != cmYes) return;
    // The predecessor becomes current, or the successor when there is none; the window shows it
    // (or nothing, after the last sig) before the save can report anything.
    sigdata::DeleteSig(state.SigCurrent, [this](bool) { FollowListChange(); });
}

void TSigWindow::ChooseCurrentSig() {
    if (!sigdata::sigState().SigCurrent) return;
    // A failure has shown its box; the window stays as it is either way.
    static_cast<void>(sigdata::WriteActiveSig());
}

void TSigWindow::FollowListChange() {
    sigdata::SigState& state = sigdata::sigState();
    const bool hasCurrent = state.SigCurrent != nullptr;
    if (inAddMode()) {
        DisableCommands({cmSigBack, cmSigForward, cmSigDelete, cmSigChoose});
        setCommand(cmSigLast, hasCurrent);
        ShowPosition();
        return;
    }
    setCommand(cmSigBack, hasCurrent && state.SigCurrent->Prev);
    setCommand(cmSigForward, hasCurrent && state.SigCurrent->Next);
    setCommand(cmSigDelete, hasCurrent);
    setCommand(cmSigChoose, hasCurrent && !state.ActiveSigPath.empty());
    setCommand(cmSigLast, hasCurrent);
    // The list changed under the window: with no sig left, a memo still showing a sig of the old
    // list would pass for a stored sig, so it is emptied.
    if (hasCurrent)
        ShowCurrentSig();
    else
        ClearMemo();
}

void TSigWindow::ShowPosition() {
    sigdata::SigState& state = sigdata::sigState();
    if (inAddMode() || !state.SigCurrent) {
        SetFrameNote("");
        return;
    }
    // Constant time: the list keeps SigCurrent's position through every step.
    std::string note = PositionNote(sigdata::currentIndex() + 1, state.SigCount);
    if (MemoChanged()) note += kChangedNote;
    SetFrameNote(note);
}

}  // namespace wrenlist
