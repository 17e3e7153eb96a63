#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "tv/core/group.h"

// The program object: the whole screen, with the desktop, the status line and the menu bar,
// the event queue and the screen refresh.
//
// C++ cannot call an overridden virtual from a base constructor, so the set-up is an explicit
// call: a derived application's constructor does its own early steps, then calls Init(), which
// starts the screen backend and calls InitDesktop, InitStatusLine and InitMenuBar (inserting
// desktop, status line and menu bar in that order, so the menu bar lies in front). From then on
// modal message boxes and dialogs work, also before Run().

namespace tv {

class Backend;
class TDeskTop;
class TMenuBar;
class TStatusLine;
class TWindow;
class TDialog;

class TProgram : public TGroup {
  public:
    TProgram();
    // Deletes the desktop with every window, the status line and the menu bar, and shuts the
    // screen down (the terminal is restored).
    ~TProgram() override;

    // Starts the screen and builds the standard views; later calls do nothing. When the
    // terminal cannot be started (no terminal, TERM unset or unknown) it throws ScreenStartError,
    // whose text names $TERM and what to do, with nothing drawn: the program decides how to end.
    // The terminal backend restores the terminal on every exit path: the application's
    // destruction, ShutdownScreen(), exit(), and SIGINT, SIGTERM or SIGHUP (taken while waiting
    // for input, so work in hand ends first; the program then ends by that signal).
    void Init();
    virtual void InitDesktop();
    virtual void InitStatusLine();
    virtual void InitMenuBar();

    // The event loop, until cmQuit.
    void Run();

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    // Work done whenever the program is about to wait for input.
    virtual void Idle();

    // Called when a view could not be made; the default shows nothing.
    virtual void OutOfMemory();
    // p when it is valid; otherwise deletes it (calling OutOfMemory when it is missing) and
    // returns nullptr.
    TView* ValidView(TView* p);
    // Inserts a valid window into the desktop (and selects it); otherwise deletes it and
    // returns nullptr.
    TWindow* InsertWindow(TWindow* window);
    // Loads data into the dialog (when given), runs it modally in the desktop, copies its data
    // back unless the result is cmCancel, deletes it and returns the result (cmCancel when the
    // dialog is not valid).
    std::uint16_t ExecuteDialog(TDialog* dialog, void* data);
    bool CanMoveFocus();

    // Draws the whole view tree into the off-screen grid and has the backend flush what
    // changed. Done before every wait for input; call it directly to force one.
    void Refresh();
    const CellBuffer& Screen() const { return screen_; }

    // The command that ends the innermost loop when a backend has no more input (tests):
    // cmQuit while Run() is the innermost loop, cmCancel inside any modal view or menu.
    std::uint16_t CloseCommand() const;

  protected:
    // Follows a change of the screen size.
    void screenResized(TPoint newSize);

  private:
    void deleteStandardViews();
    TPoint cursorPosition(bool& visible, bool& insert) const;

    bool initialized_ = false;
    std::shared_ptr<Backend> backend_;
    CellBuffer screen_;
    std::deque<TEvent> pending_;
};

// The program-wide views; nullptr before Init() and after the application is destroyed.
extern TProgram* Application;
extern TDeskTop* Desktop;
extern TMenuBar* MenuBar;
extern TStatusLine* StatusLine;

}  // namespace tv
