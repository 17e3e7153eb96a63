/*
 * Runs the program as the outermost view group: it starts the backend, builds the desktop, status
 * line and menu bar, and hands out events. GetEvent is the hub: queued events go first, and only
 * with an empty queue does it do the idle work, redraw the screen and wait for the backend. A
 * redraw paints the view tree into a cell grid, which the backend then flushes. Init must come
 * before the loop, since without a backend GetEvent returns an empty event at once. Deletions that
 * were deferred are carried out in the idle work.
 */
#include "tv/app/program.h"

#include <algorithm>

#include "tv/app/desktop.h"
#include "tv/backend/curses_backend.h"
#include "tv/core/backend.h"
#include "tv/core/screen.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/menu_view.h"
#include "tv/menus/status_line.h"
#include "tv/widgets/dialog.h"
#include "tv/widgets/window.h"

namespace tv {

TProgram* Application = nullptr;
TDeskTop* Desktop = nullptr;
TMenuBar* MenuBar = nullptr;
TStatusLine* StatusLine = nullptr;

TProgram::TProgram() : TGroup(TRect(0, 0, 0, 0)) {
    Application = this;
    DeferDestroy(true);
    SetCommands(DefaultCommands());
    // The starting set is not a change to announce, so Idle sends no broadcast for it.
    CommandSetChanged = false;
    State = sfVisible | sfSelected | sfFocused | sfActive;
    Options = 0;
}

TProgram::~TProgram() {
    DestroyPending();
    deleteStandardViews();
    // Picks up what the destructors just run may have queued, while deferring is still on.
    DestroyPending();
    if (TheTopView == this) TheTopView = nullptr;
    if (Application == this) {
        Application = nullptr;
        DeferDestroy(false);
    }
    if (backend_) {
        backend_->shutdown();
        if (CurrentBackend() == backend_) InstallBackend(nullptr);
        backend_.reset();
    }
}

// The loop ends only because a view's destructor takes the view out of its owner's list.
void TProgram::deleteStandardViews() {
    // The globals stay valid while the windows are deleted, since their destructors may use them.
    while (!Subviews().empty()) delete Subviews().back();
    Desktop = nullptr;
    MenuBar = nullptr;
    StatusLine = nullptr;
}

void TProgram::Init() {
    if (initialized_) return;
    initialized_ = true;
    backend_ = CurrentBackend();
    if (!backend_) {
        backend_ = MakeTerminalBackend();
        InstallBackend(backend_);
    }
    backend_->start();
    const TPoint size = backend_->size();
    // The Init calls below size their views from GetExtent(), so the bounds come first. On a
    // screen of 80 by 24 the menu bar gets row 0, the desktop rows 1 to 22 and the status line row
    // 23.
    SetBounds(TRect(0, 0, size.x, size.y));
    screen_.resize(size.x, size.y);

    InitDesktop();
    InitStatusLine();
    InitMenuBar();
    if (Desktop) Insert(Desktop);
    if (StatusLine) Insert(StatusLine);
    if (MenuBar) Insert(MenuBar);
}

void TProgram::InitDesktop() {
    TRect r = GetExtent();
    r.a.y += 1;
    r.b.y -= 1;
    Desktop = new TDeskTop(r);
}

void TProgram::InitStatusLine() {
    TRect r = GetExtent();
    r.a.y = r.b.y - 1;
    StatusLine = new TStatusLine(
        r, NewStatusDef(0, 0xFFFF, NewStatusKey("~Alt-X~ Exit", kbAltX, cmQuit, StdStatusKeys())));
}

void TProgram::InitMenuBar() {
    TRect r = GetExtent();
    r.b.y = r.a.y + 1;
    MenuBar = new TMenuBar(r, nullptr);
}

void TProgram::Run() {
    const ModalTopView modal(this);
    Execute();
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        // Alt+1 .. Alt+9 select the window with that number.
        const char c = GetAltChar(event.keyDown.keyCode);
        if (c >= '1' && c <= '9' && Desktop) {
            TEvent select;
            select.what = evBroadcast;
            select.message.command = cmSelectWindowNum;
            select.message.infoInt = c - '0';
            Desktop->HandleEvent(select);
            // A window that takes the broadcast clears it; when none does, the key goes on to the
            // views like any other.
            if (select.what == evNothing) {
                ClearEvent(event);
                return;
            }
        }
    }
    TGroup::HandleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

void TProgram::GetEvent(TEvent& event) {
    for (;;) {
        if (!pending_.empty()) {
            event = pending_.front();
            pending_.pop_front();
        } else {
            if (!backend_) {
                event = TEvent{};
                return;
            }
            Idle();
            Refresh();
            event = backend_->nextEvent(CloseCommand());
            // The curses backend returns an empty event after a resize, so the loop goes round
            // again and Refresh draws at the new size before the next wait.
            const TPoint size = backend_->size();
            if (size != Size) screenResized(size);
        }
        // The status line gets keys before the caller does and may change the event in place; if
        // it clears the event, the loop fetches another.
        if (StatusLine && (StatusLine->State & sfVisible) &&
            (event.what == evKeyDown ||
             (event.what == evMouseDown && StatusLine->MouseInView(event.mouse.where)))) {
            StatusLine->HandleEvent(event);
        }
        if (event.what != evNothing) return;
    }
}

void TProgram::PutEvent(const TEvent& event) {
    pending_.push_back(event);
}

void TProgram::Idle() {
    DestroyPending();
    if (CommandSetChanged) {
        // Cleared before the broadcast, so that a change made by a receiver is announced at the
        // next idle pass instead of being lost.
        CommandSetChanged = false;
        Message(this, evBroadcast, cmCommandSetChanged, nullptr);
    }
}

void TProgram::OutOfMemory() {}

TView* TProgram::ValidView(TView* p) {
    if (!p) {
        OutOfMemory();
        return nullptr;
    }
    if (!p->Valid(cmValid)) {
        delete p;
        return nullptr;
    }
    return p;
}

bool TProgram::CanMoveFocus() {
    return !Desktop || Desktop->Valid(cmReleasedFocus);
}

TWindow* TProgram::InsertWindow(TWindow* window) {
    if (!ValidView(window)) return nullptr;
    // CanMoveFocus() is true without a desktop, so that case needs its own test.
    if (!Desktop || !CanMoveFocus()) {
        delete window;
        return nullptr;
    }
    Desktop->Insert(window);
    return window;
}

std::uint16_t TProgram::ExecuteDialog(TDialog* dialog, void* data) {
    if (!ValidView(dialog)) return cmCancel;
    // Ownership is taken only after the check, because ValidView has already deleted a dialog it
    // refuses.
    const std::unique_ptr<TDialog> owned(dialog);
    if (!Desktop) return cmCancel;
    if (data) dialog->SetData(data);
    const std::uint16_t result = Desktop->ExecView(dialog);
    if (result != cmCancel && data) dialog->GetData(data);
    return result;
}

std::uint16_t TProgram::CloseCommand() const {
    return (TheTopView == nullptr || TheTopView == this) ? cmQuit : cmCancel;
}

void TProgram::screenResized(TPoint newSize) {
    ChangeBounds(TRect(0, 0, newSize.x, newSize.y));
    screen_.resize(newSize.x, newSize.y);
}

void TProgram::Refresh() {
    if (!backend_) return;
    if (screen_.width() != Size.x || screen_.height() != Size.y) screen_.resize(Size.x, Size.y);
    screen_.fill(TCell{U' ', 0, Attr::Desktop});
    DrawTree(screen_, GetExtent());
    CursorState cursor;
    cursor.where = cursorPosition(cursor.visible, cursor.block);
    backend_->flush(screen_, cursor);
}

void TProgram::Draw() {}

TPoint TProgram::cursorPosition(bool& visible, bool& block) const {
    // The early returns below leave the cursor hidden; visible becomes true only once all the
    // tests have passed.
    visible = false;
    block = false;
    // No cursor while a menu runs.
    if (TheTopView && dynamic_cast<const TMenuView*>(TheTopView)) return {};
    const TView* v = this;
    for (auto* g = dynamic_cast<const TGroup*>(v); g && g->Current;
         g = dynamic_cast<const TGroup*>(v)) {
        v = g->Current;
    }
    if (v == this || !(v->State & sfCursorVis) || !(v->State & sfFocused)) return {};
    if (!v->GetExtent().Contains(v->Cursor)) return {};
    const TPoint where = v->MakeGlobal(v->Cursor);
    // Hidden when outside any owner, or under a view in front of any of them.
    for (const TView* p = v; p->Owner; p = p->Owner) {
        const TGroup* owner = p->Owner;
        if (!owner->MouseInView(where)) return {};
        const auto& views = owner->Subviews();
        auto it = std::find(views.begin(), views.end(), p);
        if (it == views.end()) return {};
        // Later entries lie further in front, so the scan starts just past p; the check above
        // keeps the iterator from moving beyond the end.
        for (++it; it != views.end(); ++it) {
            if (((*it)->State & sfVisible) && (*it)->MouseInView(where)) return {};
        }
    }
    visible = true;
    block = (v->State & sfCursorIns) != 0;
    return where;
}

}  // namespace tv
