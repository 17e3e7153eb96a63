/*
 * Implements the base view: bounds, state flags, default event handling, the application's command
 * set and deferred deletion. For drawing, DrawTree() points the shared target at a grid, clip and
 * origin and calls Draw(), whose writes end in WriteLine(), where they are clipped cell by cell.
 * Selection, z-order and event reading are passed to the owner. The command set and the modal top
 * view are static, shared by the whole application. Destroy() detaches a view at once, but while
 * deferral is on its memory stays until DestroyPending().
 */
#include "tv/core/view.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "tv/core/group.h"
#include "tv/core/utf8.h"

namespace tv {
namespace {

// Where Draw() writes: the grid, the visible part of the view and its origin, in screen
// coordinates. Outside a refresh there is no grid and writes do nothing.
struct DrawTarget {
    // Null outside DrawTree(), which makes WriteLine() return at once.
    CellBuffer* screen = nullptr;
    TRect clip;
    TPoint origin;
};
DrawTarget gTarget;

int clampInt(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

TCommandSet TView::DefaultCommands() {
    TCommandSet s = TCommandSet::All();
    s -= TCommandSet{cmZoom, cmClose, cmResize, cmNext, cmPrev};
    return s;
}

TCommandSet TView::CurCommandSet = TView::DefaultCommands();
bool TView::CommandSetChanged = false;
TView* TView::TheTopView = nullptr;

TView::TView(const TRect& bounds) {
    SetBounds(bounds);
}

// Detaching and clearing TheTopView keep the owner and EndModal() from reaching a deleted view.
// The previous top view is not put back here; ModalTopView does that.
TView::~TView() {
    if (Owner) Owner->Remove(this);
    if (TheTopView == this) TheTopView = nullptr;
}

void TView::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, U' ', Attr::DialogInterior, Size.x);
    WriteLine(0, 0, Size.x, Size.y, b);
}

void TView::DrawView() {
    // The program redraws the whole tree before every wait for input, so nothing is needed
    // here; the call stays for views that say when they change.
}

// Without ofFirstClick the selecting click is used up, so a derived handler that calls this one
// first then sees evNothing and must not act on the click.
void TView::HandleEvent(TEvent& event) {
    if (event.what == evMouseDown && !(State & (sfSelected | sfDisabled)) &&
        (Options & ofSelectable)) {
        Select();
        if (!(Options & ofFirstClick)) ClearEvent(event);
    }
}

// Overwrites infoPtr, so a handler that needs the sender's pointer must read it before clearing.
// Message() takes its result from here.
void TView::ClearEvent(TEvent& event) {
    event.what = evNothing;
    event.message.infoPtr = this;
}

void TView::GetData(void*) {}
void TView::SetData(const void*) {}
std::size_t TView::DataSize() {
    return 0;
}
bool TView::Valid(std::uint16_t) {
    return true;
}

void TView::SetState(std::uint16_t aState, bool enable) {
    if (enable) {
        State |= aState;
    } else {
        State &= static_cast<std::uint16_t>(~aState);
    }
    DrawView();
}

// The flag is cleared first, so the owner picks its new current view with this one already hidden.
void TView::Hide() {
    if (!(State & sfVisible)) return;
    SetState(sfVisible, false);
    if (Owner && Owner->Current == this) Owner->ResetCurrent();
}

// The flag has to be set first, since Select() refuses a view that is not visible.
void TView::Show() {
    if (State & sfVisible) return;
    SetState(sfVisible, true);
    if (!Owner || !(Options & ofSelectable)) return;
    if (Options & ofTopSelect) {
        Select();
    } else if (!Owner->Current) {
        Owner->ResetCurrent();
    }
}

void TView::Select() {
    if (!(Options & ofSelectable) || !(State & sfVisible) || (State & sfDisabled)) return;
    if (Options & ofTopSelect) MakeFirst();
    if (Owner) Owner->SetCurrent(this, normalSelect);
}

void TView::MakeFirst() {
    if (Owner) Owner->moveToFront(this);
}

void TView::PutInFrontOf(TView* target) {
    if (Owner) Owner->placeInFrontOf(this, target);
}

TRect TView::GetBounds() const {
    return TRect(Origin, Origin + Size);
}

TRect TView::GetExtent() const {
    return TRect(0, 0, Size.x, Size.y);
}

// An inverted rectangle keeps its upper left corner and gets size 0, so Size is not negative after
// this call.
void TView::SetBounds(const TRect& bounds) {
    Origin = bounds.a;
    Size = bounds.b - bounds.a;
    if (Size.x < 0) Size.x = 0;
    if (Size.y < 0) Size.y = 0;
}

void TView::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    DrawView();
}

// delta is the change already applied to the owner: Owner->Size must hold the new size when this
// runs. Without an owner the bounds come back unchanged.
void TView::CalcBounds(TRect& bounds, TPoint delta) {
    bounds = GetBounds();
    if (!Owner) return;
    // Scales an edge by new size over old, rounded to nearest, or shifts it by the change. With
    // the owner grown from 80 to 100, edge 10 becomes (10 * 100 + 40) / 80 = 13 when relative and
    // 30 otherwise. An old size of 0 or less leaves a relative edge alone, avoiding a division by
    // zero.
    auto grow = [this](int& edge, int ownerSize, int d) {
        if (GrowMode & gfGrowRel) {
            const int oldSize = ownerSize - d;
            if (oldSize > 0) edge = (edge * ownerSize + oldSize / 2) / oldSize;
        } else {
            edge += d;
        }
    };
    if (GrowMode & gfGrowLoX) grow(bounds.a.x, Owner->Size.x, delta.x);
    if (GrowMode & gfGrowHiX) grow(bounds.b.x, Owner->Size.x, delta.x);
    if (GrowMode & gfGrowLoY) grow(bounds.a.y, Owner->Size.y, delta.y);
    if (GrowMode & gfGrowHiY) grow(bounds.b.y, Owner->Size.y, delta.y);
    TPoint minSize, maxSize;
    SizeLimits(minSize, maxSize);
    // The limits move the lower right corner; the upper left stays where the growth put it.
    bounds.b.x = bounds.a.x + clampInt(bounds.Width(), minSize.x, maxSize.x);
    bounds.b.y = bounds.a.y + clampInt(bounds.Height(), minSize.y, maxSize.y);
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
    min = TPoint{0, 0};
    if (Owner) {
        max = Owner->Size;
    } else {
        max = TPoint{INT_MAX, INT_MAX};
    }
}

// The limits cap the size alone; the upper left corner is taken as given. Unchanged bounds skip
// ChangeBounds(), so overrides do no needless work.
void TView::Locate(TRect bounds) {
    TPoint minSize, maxSize;
    SizeLimits(minSize, maxSize);
    bounds.b.x = bounds.a.x + clampInt(bounds.Width(), minSize.x, maxSize.x);
    bounds.b.y = bounds.a.y + clampInt(bounds.Height(), minSize.y, maxSize.y);
    if (bounds != GetBounds()) ChangeBounds(bounds);
}

void TView::MoveTo(int x, int y) {
    Locate(TRect(x, y, x + Size.x, y + Size.y));
}

// x and y are the new width and height, not a corner or an increment.
void TView::GrowTo(int x, int y) {
    Locate(TRect(Origin.x, Origin.y, Origin.x + x, Origin.y + y));
}

TGroup* TView::OutermostOwner() const {
    TGroup* top = Owner;
    while (top && top->Owner) top = top->Owner;
    return top;
}

// The view's own origin is added too. Point (1,1) of a view at (2,3) in a window at (10,5), itself
// in a program at (0,0), becomes (13,9).
TPoint TView::MakeGlobal(TPoint local) const {
    for (const TView* v = this; v; v = v->Owner) local += v->Origin;
    return local;
}

TPoint TView::MakeLocal(TPoint global) const {
    for (const TView* v = this; v; v = v->Owner) global -= v->Origin;
    return global;
}

bool TView::MouseInView(TPoint globalWhere) const {
    return GetExtent().Contains(MakeLocal(globalWhere));
}

void TView::SetCursor(int x, int y) {
    Cursor = TPoint{x, y};
}
void TView::ShowCursor() {
    SetState(sfCursorVis, true);
}
void TView::HideCursor() {
    SetState(sfCursorVis, false);
}
void TView::NormalCursor() {
    SetState(sfCursorIns, false);
}
void TView::BlockCursor() {
    SetState(sfCursorIns, true);
}

void TView::GetEvent(TEvent& event) {
    if (Owner) {
        Owner->GetEvent(event);
    } else {
        event.what = evNothing;
    }
}

void TView::PutEvent(const TEvent& event) {
    if (Owner) Owner->PutEvent(event);
}

// Reading overwrites the event, so the position is saved first. Mouse events outside mask are
// dropped and the wait goes on.
bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
    const TPoint last = event.mouse.where;
    for (;;) {
        GetEvent(event);
        if (event.what == evMouseUp) return false;
        if (event.what & mask) return true;
        if (event.what & evMouse) continue;
        // Another kind of event goes back for later, and the caller gets a made-up button release
        // at the starting position, so a drag ends the same way as with a real one. evNothing ends
        // it too, with nothing to put back.
        if (event.what != evNothing) PutEvent(event);
        event = MakeMouseEvent(evMouseUp, last, 0);
        return false;
    }
}

std::uint16_t TView::Execute() {
    return cmCancel;
}

// Hands the command to the top view. When this view is itself the top one nothing happens here,
// which also stops the call from recursing; a view with a modal loop needs its own override.
void TView::EndModal(std::uint16_t command) {
    if (TheTopView && TheTopView != this) TheTopView->EndModal(command);
}

std::uint16_t TView::GetHelpCtx() {
    if (State & sfDragging) return hcDragging;
    return HelpCtx;
}

// Repeats the same buffer line on h rows. Coordinates are shifted by the target's origin and
// tested against the clip, whose right and bottom edges are exclusive.
void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer) {
    if (!gTarget.screen) return;
    const TRect& clip = gTarget.clip;
    for (int row = 0; row < h; ++row) {
        const int gy = gTarget.origin.y + y + row;
        if (gy < clip.a.y || gy >= clip.b.y) continue;
        for (int col = 0; col < w; ++col) {
            const int gx = gTarget.origin.x + x + col;
            if (gx < clip.a.x || gx >= clip.b.x) continue;
            // A wide character fills two cells: the first holds it, the second holds 0. With the
            // clip ending at 80, one starting at 79 would lose its second cell and is replaced by
            // a blank.
            TCell cell = buffer.At(col);
            // Half a wide character cut by the clip shows as a blank.
            const bool leadCut =
                cell.ch != 0 && utf8::width(cell.ch) == 2 && (gx + 1 >= clip.b.x || col + 1 >= w);
            // The second half is cut when its first half lies left of the clip or before the
            // buffer's start.
            const bool tailCut = cell.ch == 0 && (gx - 1 < clip.a.x || col == 0);
            if (leadCut || tailCut) {
                cell.ch = U' ';
                cell.mark = 0;
            }
            gTarget.screen->put(gx, gy, cell);
        }
    }
}

void TView::WriteChar(int x, int y, char32_t ch, Attr attr, int count) {
    if (count <= 0) return;
    TDrawBuffer b;
    b.MoveChar(0, ch, attr, count);
    WriteLine(x, y, count, 1, b);
}

void TView::WriteStr(int x, int y, std::string_view text, Attr attr) {
    TDrawBuffer b;
    const int n = b.MoveStr(0, text, attr);
    WriteLine(x, y, n, 1, b);
}

// Saving the old target lets calls nest: when Draw() draws another view, the outer view's clip and
// origin are back afterwards. The clip is used as passed, not narrowed to the view's extent here.
void TView::DrawTree(CellBuffer& screen, const TRect& clip) {
    const DrawTarget saved = gTarget;
    gTarget = DrawTarget{&screen, clip, MakeGlobal(TPoint{0, 0})};
    Draw();
    gTarget = saved;
}

bool TView::CommandEnabled(std::uint16_t command) {
    return command > 255 || CurCommandSet.Has(command);
}

// Changes a copy, so that SetCommands() can compare it with the current set.
void TView::EnableCommands(const TCommandSet& commands) {
    TCommandSet next = CurCommandSet;
    next.EnableCmd(commands);
    SetCommands(next);
}

void TView::DisableCommands(const TCommandSet& commands) {
    TCommandSet next = CurCommandSet;
    next.DisableCmd(commands);
    SetCommands(next);
}

void TView::EnableCommand(std::uint16_t command) {
    EnableCommands(TCommandSet{command});
}

void TView::DisableCommand(std::uint16_t command) {
    DisableCommands(TCommandSet{command});
}

void TView::GetCommands(TCommandSet& commands) {
    commands = CurCommandSet;
}

// An equal set leaves the flag alone, which avoids a needless broadcast. Nothing here resets the
// flag.
void TView::SetCommands(const TCommandSet& commands) {
    if (commands == CurCommandSet) return;
    CurCommandSet = commands;
    CommandSetChanged = true;
}

// The cast relies on the handler having used ClearEvent(), which stores the view in infoPtr. A
// handler that merely set what to evNothing would hand the caller's own infoPtr back as a view.
TView* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr) {
    if (!receiver) return nullptr;
    TEvent event;
    event.what = what;
    event.message.command = command;
    event.message.infoPtr = infoPtr;
    receiver->HandleEvent(event);
    if (event.what == evNothing) return static_cast<TView*>(event.message.infoPtr);
    return nullptr;
}

namespace {

struct DestroyList {
    bool deferred = false;
    std::vector<TView*> views;
};
DestroyList& destroyList() {
    static DestroyList list;
    return list;
}

}  // namespace

void Destroy(TView* view) {
    if (!view) return;
    // Done even when deletion is deferred, so the owner lets go of the view at once while code
    // still running in it can use its memory.
    if (view->Owner) view->Owner->Remove(view);
    DestroyList& list = destroyList();
    if (!list.deferred) {
        delete view;
        return;
    }
    // A view destroyed twice before the next DestroyPending() is listed once, or it would be
    // deleted twice.
    if (std::find(list.views.begin(), list.views.end(), view) == list.views.end())
        list.views.push_back(view);
}

// Turning deferral off deletes nothing: views already set aside still wait for DestroyPending().
void DeferDestroy(bool on) {
    destroyList().deferred = on;
}

void DestroyPending() {
    std::vector<TView*>& views = destroyList().views;
    while (!views.empty()) {
        std::vector<TView*> batch;
        // A destructor may call Destroy() and add to the list. Swapping it out first keeps this
        // iteration valid, and the outer loop picks up the additions.
        batch.swap(views);
        for (TView* p : batch) delete p;
    }
}

}  // namespace tv
