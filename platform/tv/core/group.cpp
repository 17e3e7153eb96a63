/*
 * Keeps a list of owned views, chooses which one is Current, passes events and state changes down
 * to them and draws them. The list runs from back to front, so drawing goes forward through it and
 * the mouse search goes backward. A modal run goes from ExecView to the view's Execute; a group's
 * Execute fetches events and hands them to HandleEvent until EndState is nonzero and Valid agrees.
 * Views can change the list from inside such calls, which is why some loops work on a copy and
 * check Contains before touching a view.
 */
#include "tv/core/group.h"

#include <algorithm>

#include "tv/core/scope_exit.h"

namespace tv {
namespace {

bool canTakeFocus(const TView* p) {
    return (p->State & sfVisible) && (p->Options & ofSelectable) && !(p->State & sfDisabled);
}

}  // namespace

// Selectable so that an owner can make the group itself current, and open to all event classes
// because an event the mask drops would not reach the subviews.
TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    Options |= ofSelectable;
    EventMask = 0xFFFF;
}

TGroup::~TGroup() {
    // Front to back; the views no longer refer to this group while they are deleted.
    while (!subviews_.empty()) {
        TView* p = subviews_.back();
        subviews_.pop_back();
        if (Current == p) Current = nullptr;
        p->Owner = nullptr;
        delete p;
    }
}

bool TGroup::Contains(const TView* p) const {
    return std::find(subviews_.begin(), subviews_.end(), p) != subviews_.end();
}

// p must come from new, since the destructor deletes it. A view that is already in this group is
// removed first and so ends up in front.
void TGroup::Insert(TView* p) {
    if (!p) return;
    if (p->Owner) p->Owner->Remove(p);
    // Half of the free space: a 20-column view in an 80-column group starts at 30, and one wider
    // than the group starts at 0.
    if (p->Options & ofCenterX) p->Origin.x = std::max(0, (Size.x - p->Size.x) / 2);
    if (p->Options & ofCenterY) p->Origin.y = std::max(0, (Size.y - p->Size.y) / 2);
    subviews_.push_back(p);
    p->Owner = this;
    if ((State & sfActive) && !(p->State & sfActive)) p->SetState(sfActive, true);
    if (canTakeFocus(p) && ((p->Options & ofTopSelect) || !Current)) SetCurrent(p, normalSelect);
    DrawView();
}

void TGroup::Remove(TView* p) {
    const auto it = std::find(subviews_.begin(), subviews_.end(), p);
    if (it == subviews_.end()) return;
    const bool wasCurrent = Current == p;
    if (wasCurrent) SetCurrent(nullptr, leaveSelect);
    // Searched again because SetCurrent runs view code that may have changed the list and made the
    // first iterator stale.
    subviews_.erase(std::find(subviews_.begin(), subviews_.end(), p));
    p->Owner = nullptr;
    if (p->State & sfActive) p->SetState(sfActive, false);
    if (wasCurrent) ResetCurrent();
    DrawView();
}

// Current changes before the SetState calls, so code they run already sees the new view. p gets
// the focus only while the group itself is focused; the mode has no effect here.
void TGroup::SetCurrent(TView* p, TSelectMode) {
    if (Current == p) return;
    TView* old = Current;
    Current = p;
    if (old) {
        if (old->State & sfFocused) old->SetState(sfFocused, false);
        old->SetState(sfSelected, false);
    }
    if (p) {
        p->SetState(sfSelected, true);
        if (State & sfFocused) p->SetState(sfFocused, true);
    }
}

void TGroup::ResetCurrent() {
    TView* best = nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        if (canTakeFocus(*it) && ((*it)->Options & ofTopSelect)) {
            best = *it;
            break;
        }
    }
    if (!best) {
        for (TView* p : subviews_) {
            if (canTakeFocus(p)) {
                best = p;
                break;
            }
        }
    }
    SetCurrent(best, normalSelect);
}

bool TGroup::FocusNext(bool backwards) {
    const int n = static_cast<int>(subviews_.size());
    if (n == 0) return false;
    int start = -1;
    for (int i = 0; i < n; ++i) {
        if (subviews_[static_cast<std::size_t>(i)] == Current) start = i;
    }
    for (int step = 1; step <= n; ++step) {
        int i = start < 0 ? (backwards ? n - step : step - 1)
                          : (backwards ? start - step : start + step);
        // Keeps the index in range when stepping back: with n = 3 and start = 0, step 1 gives -1,
        // which becomes 2.
        i = ((i % n) + n) % n;
        TView* p = subviews_[static_cast<std::size_t>(i)];
        if (p == Current) break;
        if (canTakeFocus(p)) {
            // The current view can refuse to let go, and then the focus stays where it is.
            if (Current && !Current->Valid(cmReleasedFocus)) return false;
            p->Select();
            return Current == p;
        }
    }
    return false;
}

void TGroup::moveToFront(TView* p) {
    const auto it = std::find(subviews_.begin(), subviews_.end(), p);
    if (it == subviews_.end() || it + 1 == subviews_.end()) return;
    subviews_.erase(it);
    subviews_.push_back(p);
    DrawView();
}

void TGroup::moveBehindAll(TView* p) {
    const auto it = std::find(subviews_.begin(), subviews_.end(), p);
    if (it == subviews_.end()) return;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), p);
    DrawView();
}

void TGroup::placeInFrontOf(TView* p, TView* target) {
    if (!target) {
        moveBehindAll(p);
        return;
    }
    if (p == target || !Contains(target)) return;
    const auto it = std::find(subviews_.begin(), subviews_.end(), p);
    if (it == subviews_.end()) return;
    subviews_.erase(it);
    // Looked up only after the erase, which shifts positions: moving A in front of B in [A, B, C]
    // leaves [B, C] and then gives [B, A, C].
    const auto at = std::find(subviews_.begin(), subviews_.end(), target);
    subviews_.insert(at + 1, p);
    DrawView();
}

std::uint16_t TGroup::ExecView(TView* p) {
    if (!p) return cmCancel;
    const std::uint16_t saveOptions = p->Options;
    TGroup* const saveOwner = p->Owner;
    TView* const saveCurrent = Current;
    TCommandSet saveCommands;
    GetCommands(saveCommands);

    // Undone also when the run ends by an exception (a run-time stop), so that p is back with
    // its caller and the group as it was.
    auto restore = [&] {
        // p is still used here, so it must outlive its own run.
        if (!saveOwner && p->Owner == this) Remove(p);
        // The view that was current may have closed during the run.
        if (saveCurrent && Contains(saveCurrent) && canTakeFocus(saveCurrent)) {
            SetCurrent(saveCurrent, leaveSelect);
        } else if (Current == p || !Current) {
            ResetCurrent();
        }
        p->SetState(sfModal, false);
        p->Options = saveOptions;
        SetCommands(saveCommands);
    };

    const ModalTopView modal(p);
    p->SetState(sfModal, true);
    if (!saveOwner) Insert(p);
    SetCurrent(p, enterSelect);
    // Locals are destroyed in reverse order, so the restore happens after Execute has produced the
    // result but before modal is destroyed.
    const ScopeExit restoreAtEnd(restore);
    return p->Execute();
}

// A nonzero EndState ends the inner loop, but Valid may still refuse it; it is then cleared and
// the events go on. Command 0 therefore cannot end a run.
std::uint16_t TGroup::Execute() {
    do {
        EndState = 0;
        do {
            TEvent event;
            GetEvent(event);
            HandleEvent(event);
        } while (EndState == 0);
    } while (!Valid(EndState));
    return EndState;
}

void TGroup::EndModal(std::uint16_t command) {
    if (TheTopView == this) {
        EndState = command;
    } else {
        TView::EndModal(command);
    }
}

void TGroup::deliver(TView* p, TEvent& event) {
    if (!p || event.what == evNothing) return;
    // A disabled view still receives broadcasts, which this mask leaves out.
    if ((p->State & sfDisabled) && (event.what & (evMouse | evKeyDown | evCommand))) return;
    if (!(p->EventMask & event.what)) return;
    p->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evNothing) return;

    // Views may be removed while the event travels: work on a copy and skip those gone.
    const std::vector<TView*> views = subviews_;
    // Compares pointers without following them, so it also works for a view that has been deleted.
    auto stillHere = [this](TView* p) { return Contains(p); };

    if (event.what & (evKeyDown | evCommand)) {
        Phase = phPreProcess;
        for (TView* p : views) {
            if (event.what == evNothing) break;
            if (stillHere(p) && (p->Options & ofPreProcess)) deliver(p, event);
        }
        Phase = phFocused;
        // deliver ignores a cleared event, so a pre-process view that handles a key keeps it from
        // the current view.
        if (Current && stillHere(Current)) deliver(Current, event);
        Phase = phPostProcess;
        for (TView* p : views) {
            if (event.what == evNothing) break;
            if (stillHere(p) && (p->Options & ofPostProcess)) deliver(p, event);
        }
        Phase = phFocused;
    } else if (event.what & evMouse) {
        const TPoint where = event.mouse.where;
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
            TView* p = *it;
            if ((p->State & sfVisible) && p->MouseInView(where)) {
                deliver(p, event);
                // The search stops even when deliver drops the event, so a disabled view still
                // shields the views behind it from clicks.
                break;
            }
        }
    } else {
        for (TView* p : views) {
            if (event.what == evNothing) break;
            if (stillHere(p)) deliver(p, event);
        }
    }
}

// The record is the subviews' data end to end in list order: with sizes 2 and 4, the second starts
// at offset 2. rec must hold DataSize() bytes, and SetData relies on the same order, so reordering
// the views changes the layout.
void TGroup::GetData(void* rec) {
    auto* bytes = static_cast<unsigned char*>(rec);
    for (TView* p : subviews_) {
        p->GetData(bytes);
        bytes += p->DataSize();
    }
}

void TGroup::SetData(const void* rec) {
    const auto* bytes = static_cast<const unsigned char*>(rec);
    for (TView* p : subviews_) {
        p->SetData(bytes);
        bytes += p->DataSize();
    }
}

std::size_t TGroup::DataSize() {
    std::size_t total = 0;
    for (TView* p : subviews_) total += p->DataSize();
    return total;
}

// Stops at the first refusal, so later views are not asked; an empty group agrees to everything.
bool TGroup::Valid(std::uint16_t command) {
    for (TView* p : subviews_) {
        if (!p->Valid(command)) return false;
    }
    return true;
}

void TGroup::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Focus is passed to the current view alone, while active and dragging go to every subview.
    if ((aState & sfFocused) && Current) Current->SetState(sfFocused, enable);
    if (aState & (sfActive | sfDragging)) {
        for (TView* p : subviews_) p->SetState(aState & (sfActive | sfDragging), enable);
    }
}

void TGroup::ChangeBounds(const TRect& bounds) {
    // Measured against the old Size, so it has to come before SetBounds. A pure move gives 0, 0
    // and leaves the subviews alone, as their positions are relative to the group.
    const TPoint delta = (bounds.b - bounds.a) - Size;
    SetBounds(bounds);
    if (delta.x != 0 || delta.y != 0) {
        for (TView* p : subviews_) {
            TRect r;
            p->CalcBounds(r, delta);
            p->ChangeBounds(r);
        }
    }
    DrawView();
}

std::uint16_t TGroup::GetHelpCtx() {
    std::uint16_t h = hcNoContext;
    if (Current) h = Current->GetHelpCtx();
    if (h == hcNoContext) h = TView::GetHelpCtx();
    return h;
}

void TGroup::DrawTree(CellBuffer& screen, const TRect& clip) {
    TView::DrawTree(screen, clip);
    const TPoint origin = MakeGlobal(TPoint{0, 0});
    for (TView* p : subviews_) {
        if (!(p->State & sfVisible)) continue;
        TRect bounds = p->GetBounds();
        bounds.Move(origin.x, origin.y);
        TRect inner = bounds;
        inner.Intersect(clip);
        if (!inner.IsEmpty()) p->DrawTree(screen, inner);
        // Drawn before the next view in the list, so views in front cover the shadow, and drawn
        // even when the view itself is clipped away.
        if (p->State & sfShadow) {
            // Two columns to the right and one row below, offset like a light from the top left.
            TRect right(bounds.b.x, bounds.a.y + 1, bounds.b.x + 2, bounds.b.y + 1);
            // For a view from (10, 5) to (30, 15), right spans (30, 6) to (32, 16) and below spans
            // (12, 15) to (30, 16), so the two meet without overlapping.
            TRect below(bounds.a.x + 2, bounds.b.y, bounds.b.x, bounds.b.y + 1);
            for (TRect r : {right, below}) {
                r.Intersect(clip);
                for (int y = r.a.y; y < r.b.y; ++y) {
                    for (int x = r.a.x; x < r.b.x; ++x) screen.setAttr(x, y, Attr::Shadow);
                }
            }
        }
    }
}

// The copy lets action remove or delete views; those gone are skipped, and views it adds are not
// visited.
void TGroup::ForEach(const std::function<void(TView*)>& action) {
    const std::vector<TView*> views = subviews_;
    for (TView* p : views) {
        if (Contains(p)) action(p);
    }
}

// Walks the live list from the back, so test must not insert or remove views.
TView* TGroup::FirstThat(const std::function<bool(TView*)>& test) {
    for (TView* p : subviews_) {
        if (test(p)) return p;
    }
    return nullptr;
}

}  // namespace tv
