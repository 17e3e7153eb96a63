#pragma once

#include <string_view>

#include "tv/widgets/dialog.h"

namespace tv {
class TMemo;
}
namespace sigdata {
struct SigState;
struct TSigNode;
}

namespace wrenlist {

// The memo of the sig window made last; every read and write of its text goes through it. It is
// nullptr while no sig window exists (a closed or discarded window clears it).
extern tv::TMemo* SigMemo;

// What the memo shows of node's text: at most the memo's 1200 bytes.
std::string_view ShownText(const sigdata::TSigNode* node);

// The sig window: a memo and a row of seven buttons over the sig list. It keeps no state of its
// own: the sig it shows is SigCurrent, and its mode is whether cmSigAdd is enabled (add mode) or
// not (browse mode). Each button's operation works on the list and saves it at once.
class TSigWindow : public tv::TDialog {
  public:
    // A window over the list of `state`, which outlives it.
    explicit TSigWindow(sigdata::SigState& state);
    ~TSigWindow() override;

    // Answers cmSigWindowPing and runs the operations of the window's buttons. Esc (cmCancel) is
    // left alone, so it does not close the window.
    void HandleEvent(tv::TEvent& event) override;

    // The operations of the buttons. Each does nothing when there is no node for it to act on.
    void AddMemoAsSig();      // cmSigAdd
    void StepBack();          // cmSigBack
    void StepForward();       // cmSigForward
    void StepToLast();        // cmSigLast
    void DeleteCurrentSig();  // cmSigDelete, after a confirmation
    void ChooseCurrentSig();  // cmSigChoose
    // Sigs > Save Changed Sig, in browse mode: the memo's text becomes SigCurrent's text. An
    // unchanged memo saves nothing.
    void SaveChangedSig();

    // In browse mode, whether the memo holds something else than the sig it shows.
    bool MemoChanged() const;

    // ShowCurrentSig puts SigCurrent's text (its first 1200 bytes) into the memo, replacing what
    // was there; ClearMemo empties the memo.
    void ShowCurrentSig();
    void ClearMemo();

    // In browse mode the frame's bottom line shows where SigCurrent stands ("12 of 5,000", and
    // ", changed" while the memo differs from it); in add mode, or with no current sig, it shows
    // nothing.
    void ShowPosition();

    // After the list, SigCurrent or a location changed outside the window: the command states
    // follow the list again for the current mode, and in browse mode the memo shows SigCurrent.
    void FollowListChange();

  private:
    sigdata::SigState& state_;
};

}  // namespace wrenlist
