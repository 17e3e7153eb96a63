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
    sigdata::AddSig(state_, text, [this](bool reloaded) {
        if (reloaded) FollowListChange();
    });
}

bool TSigWindow::MemoChanged() const {
    if (!SigMemo || !state_.SigCurrent || inAddMode()) return false;
    return SigMemo->Text() != ShownText(state_.SigCurrent);
}

void TSigWindow::SaveChangedSig() {
    if (!MemoChanged()) return;
    const std::string text(SigMemo->Text());
    // The memo already shows the new text; only a list loaded again must be shown anew.
    sigdata::ChangeSig(state_, state_.SigCurrent, text, [this](bool reloaded) {
        if (reloaded)
            FollowListChange();
        else
            ShowPosition();
    });
}

void TSigWindow::StepBack() {
    if (!state_.SigCurrent || !state_.SigCurrent->Prev) return;
    state_.SigCurrent = state_.SigCurrent->Prev;
    if (state_.SigCurrent->Next) EnableCommand(cmSigForward);
    if (!state_.SigCurrent->Prev) DisableCommand(cmSigBack);
    ShowCurrentSig();
}

void TSigWindow::StepForward() {
    if (!state_.SigCurrent || !state_.SigCurrent->Next) return;
    state_.SigCurrent = state_.SigCurrent->Next;
    if (state_.SigCurrent->Prev) EnableCommand(cmSigBack);
    ShowCurrentSig();
    if (!state_.SigCurrent->Next) DisableCommand(cmSigForward);
}

void TSigWindow::StepToLast() {
    if (!state_.SigCurrent) return;
    while (state_.SigCurrent->Next) state_.SigCurrent = state_.SigCurrent->Next;
    // In add mode only the insertion point moves: the text being typed stays.
    if (!inAddMode()) {
        if (state_.SigCurrent->Prev) EnableCommand(cmSigBack);
        ShowCurrentSig();
    }
    DisableCommand(cmSigForward);
}

void TSigWindow::DeleteCurrentSig() {
    if (!state_.SigCurrent) return;
    if (MessageBox(kDeleteQuestion, mfConfirmation | mfYesButton | mfNoButton) != cmYes) return;
    // The predecessor becomes current, or the successor when there is none; the window shows it
    // (or nothing, after the last sig) before the save can report anything.
    sigdata::DeleteSig(state_, state_.SigCurrent, [this](bool) { FollowListChange(); });
}

void TSigWindow::ChooseCurrentSig() {
    if (!state_.SigCurrent) return;
    // A failure has shown its box; the window stays as it is either way.
    static_cast<void>(sigdata::WriteActiveSig(state_));
}

void TSigWindow::FollowListChange() {
    const bool hasCurrent = state_.SigCurrent != nullptr;
    if (inAddMode()) {
        DisableCommands({cmSigBack, cmSigForward, cmSigDelete, cmSigChoose});
        setCommand(cmSigLast, hasCurrent);
        ShowPosition();
        return;
    }
    setCommand(cmSigBack, hasCurrent && state_.SigCurrent->Prev);
    setCommand(cmSigForward, hasCurrent && state_.SigCurrent->Next);
    setCommand(cmSigDelete, hasCurrent);
    setCommand(cmSigChoose, hasCurrent && !state_.ActiveSigPath.empty());
    setCommand(cmSigLast, hasCurrent);
    // The list changed under the window: with no sig left, a memo still showing a sig of the old
    // list would pass for a stored sig, so it is emptied.
    if (hasCurrent)
        ShowCurrentSig();
    else
        ClearMemo();
}

void TSigWindow::ShowPosition() {
    if (inAddMode() || !state_.SigCurrent) {
        SetFrameNote("");
        return;
    }
    // Constant time: the list keeps SigCurrent's position through every step.
    std::string note = PositionNote(sigdata::currentIndex(state_) + 1, state_.SigCount);
    if (MemoChanged()) note += kChangedNote;
    SetFrameNote(note);
}

}  // namespace wrenlist
