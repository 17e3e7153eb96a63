// Dialogs and buttons: modal runs and their results, Esc, Enter and the default button,
// disabled buttons, mouse presses, data transfer through ExecuteDialog.

#include "tv/widgets/dialog.h"

#include <cstring>

#include "support/test_names.h"
#include "support/tv_test_app.h"
#include "tv/widgets/button.h"
#include "tv/widgets/input_line.h"
#include "tv/widgets/label.h"

namespace wren_test {
namespace {

using namespace tv;

// Drives a small form on a simulated screen and checks both what is drawn and what comes back. A
// test usually queues key and mouse events first and then starts a loop: ExecuteDialog for a modal
// run, or InsertWindow and run() for a window that stays on the desktop. Afterwards it reads the
// result code, the form's counter, or the characters and attribute letters of the drawn cells.
// Where something must be seen while the loop still runs, an idle hook looks at it and queues the
// remaining events.
constexpr std::uint16_t cmApply = 120;

// A 40x9 dialog centred on the desktop (screen origin (20, 8)): an input line, then OK
// (default), Apply and Cancel on row 5 of the dialog.
class FormDialog : public TDialog {
  public:
    FormDialog() : TDialog(TRect(0, 0, 40, 9), "Form") {
        // Centring is what puts the form at (kX, kY). A change of its size moves that origin, and
        // the screen positions in the tests must follow.
        Options |= ofCentered;
        name = new TInputLine(TRect(3, 2, 30, 3), 30);
        Insert(name);
        ok = new TButton(TRect(3, 5, 13, 7), "O~K~", cmOK, bfDefault);
        Insert(ok);
        apply = new TButton(TRect(14, 5, 24, 7), "A~p~ply", cmApply, bfNormal);
        Insert(apply);
        Insert(new TButton(TRect(25, 5, 35, 7), "Cancel", cmCancel, bfNormal));
    }
    void HandleEvent(TEvent& event) override {
        // The base class goes first, so the controls get the event before the form does. A cmApply
        // still standing afterwards is counted and cleared.
        TDialog::HandleEvent(event);
        if (event.what == evCommand && event.message.command == cmApply) {
            ++applied;
            ClearEvent(event);
        }
    }
    TInputLine* name;
    TButton* ok;
    TButton* apply;
    int applied = 0;
};

constexpr int kX = 20;  // the dialog's screen origin
constexpr int kY = 8;

class DialogTest : public TvTest {
  protected:
    // Runs a new form modally over what was pushed; returns the result.
    std::uint16_t runForm(const std::string& start = "", std::string* out = nullptr) {
        auto* form = new FormDialog;
        lastApplied = &form->applied;
        // The input line's record is its 30-byte limit plus a terminator, 31 bytes. The copy below
        // writes at most 30, so the last byte stays zero even for a longer start text.
        char data[31] = {};
        std::strncpy(data, start.c_str(), 30);
        const std::uint16_t result = app->ExecuteDialog(form, data);
        lastApplied = nullptr;
        // The buffer is handed back whatever the result was, so a caller can also see that a
        // cancelled run left it alone.
        if (out) *out = data;
        return result;
    }
    int* lastApplied = nullptr;
};

struct ModalCase {
    const char* name;
    std::vector<TEvent> input;
    std::uint16_t expected;
};

class ModalResults : public DialogTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(ModalResults, EndWithTheirCommand) {
    // The whole input is queued beforehand because ExecuteDialog does not return until the modal
    // run has ended.
    for (const TEvent& e : GetParam().input) screen->pushEvent(e);
    EXPECT_EQ(runForm(), GetParam().expected) << GetParam().name;
}

// Focus starts on the input line, so three Tabs reach OK, Apply and then Cancel, while one
// Shift+Tab wraps straight back to Cancel. Column 27 lies inside Cancel (25 to 34), and column 3
// of the top row is the close icon. With no input at all the run must still end, as cmCancel.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ModalResults,
    ::testing::Values(ModalCase{"Esc", {MakeKeyEvent(kbEsc)}, cmCancel},
                      ModalCase{"Enter presses the default", {MakeKeyEvent(kbEnter)}, cmOK},
                      ModalCase{"Alt+hot letter", {MakeKeyEvent(kbAltK)}, cmOK},
                      ModalCase{"Space on the focused button",
                                {MakeKeyEvent(kbTab), MakeKeyEvent(kbTab), MakeKeyEvent(kbTab),
                                 MakeKeyEvent(kbSpace)},
                                cmCancel},
                      ModalCase{"a focused button is the default",
                                {MakeKeyEvent(kbShiftTab), MakeKeyEvent(kbEnter)},
                                cmCancel},
                      ModalCase{"click",
                                {MakeMouseEvent(evMouseDown, {kX + 27, kY + 5}),
                                 MakeMouseEvent(evMouseUp, {kX + 27, kY + 5})},
                                cmCancel},
                      ModalCase{"close icon",
                                {MakeMouseEvent(evMouseDown, {kX + 3, kY}),
                                 MakeMouseEvent(evMouseUp, {kX + 3, kY})},
                                cmCancel},
                      ModalCase{"nothing more: the closing command", {}, cmCancel}),
    [](const auto& testCase) { return wren_test::wordsName(testCase.param.name); });

TEST_F(DialogTest, ButtonsShowTheirStateAndCastShadows) {
    auto* form = new FormDialog;
    app->InsertWindow(form);
    refresh();
    EXPECT_EQ(screen->text(kX, kY, 40), "╔═[■]════════════ Form ════════════════╗");
    // A button is ten columns wide: nine of face and one of shadow. The shadow row below starts
    // one column further right.
    EXPECT_EQ(screen->text(kX + 3, kY + 5, 33), "   OK    ▄   Apply  ▄  Cancel  ▄ ");
    EXPECT_EQ(screen->text(kX + 3, kY + 6, 33), " ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀ ");
    // OK is the default (the input line has the focus); the others are plain.
    EXPECT_EQ(screen->attrsAt(kX + 3, kY + 5, 11), "BBBBhBBBBzn");
    // One letter stands for one column: nine of face with h on the hot letter, z for the shadow, n
    // for the column past the button.
    EXPECT_EQ(screen->attrsAt(kX + 14, kY + 5, 11), "bbbhbbbbbzn");

    // Tab to Apply: it is focused and the default role moves from OK to it.
    TEvent tab = MakeKeyEvent(kbTab);
    form->HandleEvent(tab);
    // The event has to be built again, since a handler clears an event it has used.
    tab = MakeKeyEvent(kbTab);
    form->HandleEvent(tab);
    refresh();
    EXPECT_EQ(form->Current, form->apply);
    EXPECT_EQ(screen->attrsAt(kX + 3, kY + 5, 10), "bbbbhbbbbz");
    EXPECT_EQ(screen->attrsAt(kX + 14, kY + 5, 10), "ssshsssssz");
}

TEST_F(DialogTest, DisabledButtonIsDimmedAndCannotBePressed) {
    TView::DisableCommand(cmApply);
    auto* form = new FormDialog;
    app->InsertWindow(form);
    refresh();
    EXPECT_EQ(screen->attrsAt(kX + 14, kY + 5, 10), "dddddddddz");
    screen->pushKey(kbAltP);
    screen->pushText("p");  // the hot letter alone does not reach a disabled button either
    // Column 16 lies inside Apply (14 to 23). If this click took the focus, the two Tabs below
    // would end on the input line instead of Cancel.
    screen->pushClick(kX + 16, kY + 5);
    screen->pushKey(kbTab);
    screen->pushKey(kbTab);  // skips the disabled button: Cancel
    run();
    EXPECT_EQ(form->applied, 0);
    // The form keeps no pointer to Cancel, so the button is recognised by its left edge, column
    // 25.
    EXPECT_EQ(form->Current->GetBounds().a.x, 25);

    // Enabling the command brings the button back at the next refresh.
    TView::EnableCommand(cmApply);
    screen->pushKey(kbAltP);
    run();
    EXPECT_EQ(form->applied, 1);
    refresh();
    EXPECT_EQ(screen->attrsAt(kX + 14, kY + 5, 4), "bbbh");
}

TEST_F(DialogTest, MousePressShowsFeedbackAndReleaseOutsideDoesNothing) {
    auto* form = new FormDialog;
    app->InsertWindow(form);
    Snapshot pressed;
    screen->pushMouse(evMouseDown, kX + 16, kY + 5);
    // The hook runs when the queue is empty, which is while the button is held down and waits for
    // the mouse. It takes the picture first and then queues the move and the release. The
    // emptiness check makes this happen once.
    screen->setIdleHook([&](HeadlessBackend& s) {
        if (pressed.empty()) {
            pressed.cells = s.screen();
            // Row 1 of the dialog is well above the button on row 5, so the release counts as
            // outside.
            s.pushMouse(evMouseMove, kX + 16, kY + 1);
            s.pushMouse(evMouseUp, kX + 16, kY + 1, 0);
        }
    });
    run();
    ASSERT_FALSE(pressed.empty());
    // A pressed face moves one column to the right, over its own shadow: the A stands at offset 3
    // instead of 2.
    EXPECT_EQ(pressed.text(kX + 14, kY + 5, 11), "   Apply   ");
    EXPECT_EQ(pressed.text(kX + 14, kY + 6, 11), "           ") << "no shadow while pressed";
    EXPECT_EQ(form->applied, 0);
}

TEST_F(DialogTest, NonModalDialogLeavesCancelAndOkToOthers) {
    auto* form = new FormDialog;
    app->InsertWindow(form);
    screen->pushKey(kbEsc);
    screen->pushKey(kbEnter);
    run();
    EXPECT_TRUE(Desktop->Contains(form)) << "Esc leaves a non-modal dialog open";
}

TEST_F(DialogTest, ExecuteDialogCopiesDataInAndOutUnlessCancelled) {
    std::string out;
    screen->pushText("x");
    screen->pushKey(kbEnter);
    EXPECT_EQ(runForm("start", &out), cmOK);
    EXPECT_EQ(out, "x") << "the text was selected on focus, so typing replaced it";

    // End drops the selection made on focus, so the typing extends the text to "startmore". Esc
    // must then keep that edit out of the buffer.
    screen->pushKey(kbEnd);
    screen->pushText("more");
    screen->pushKey(kbEsc);
    EXPECT_EQ(runForm("start", &out), cmCancel);
    EXPECT_EQ(out, "start");
}

TEST_F(DialogTest, ExecuteDialogRejectsAnInvalidDialog) {
    class Invalid : public TDialog {
      public:
        Invalid() : TDialog(TRect(0, 0, 20, 6), "x") {}
        // Refuses just the cmValid check made when a dialog is put to use; other commands pass.
        bool Valid(std::uint16_t command) override { return command != cmValid; }
    };
    EXPECT_EQ(app->ExecuteDialog(new Invalid, nullptr), cmCancel);
    // A modal run without input gives cmCancel too, so the null result here and the empty desktop
    // below are the stronger evidence of a refusal.
    EXPECT_EQ(app->InsertWindow(new Invalid), nullptr);
    EXPECT_EQ(Desktop->Subviews().size(), 0u);
}

TEST_F(DialogTest, ModalRunRestoresTheCommandSet) {
    TView::DisableCommand(cmApply);
    screen->setIdleHook([](HeadlessBackend& s) {
        // Inside the modal run: its window commands are on.
        EXPECT_TRUE(TView::CommandEnabled(cmClose));
        s.pushKey(kbEsc);
        // The hook removes itself so that a later wait does not queue another Esc.
        s.setIdleHook(nullptr);
    });
    runForm();
    // Both commands are back as they were before the run: cmClose, on during it, is off again, and
    // cmApply was not switched on along the way.
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
    EXPECT_FALSE(TView::CommandEnabled(cmApply));
}

TEST_F(DialogTest, CtrlF5MovesTheWindowAndEscPutsItBack) {
    auto* form = new FormDialog;
    app->InsertWindow(form);
    const TPoint start = form->Origin;
    screen->pushKey(kbCtrlF5);
    screen->pushKey(kbRight);
    screen->pushKey(kbRight);
    screen->pushKey(kbDown);
    screen->pushKey(kbEnter);
    run();
    // Two steps right and one down, kept by Enter. The outer parentheses stop the macro from
    // splitting its arguments at the comma inside the braces.
    EXPECT_EQ(form->Origin, (start + TPoint{2, 1}));

    screen->pushKey(kbCtrlF5);
    screen->pushKey(kbLeft);
    screen->pushKey(kbEsc);
    run();
    // Esc returns to where this second move began, not to the form's first position.
    EXPECT_EQ(form->Origin, (start + TPoint{2, 1}));
}

TEST_F(DialogTest, DraggingTheTitleMovesTheWindowWithinTheDesktop) {
    auto* form = new FormDialog;
    app->InsertWindow(form);
    // Column 10 of the top row is past the close icon, so the press takes hold of the title.
    screen->pushMouse(evMouseDown, kX + 10, kY);
    screen->pushMouse(evMouseMove, kX + 5, kY - 3);
    screen->pushMouse(evMouseMove, kX + 5, -20);  // the top row stays on the desktop
    screen->pushMouse(evMouseUp, kX + 5, -20, 0);
    run();
    // The window was held at its column 10 and the pointer ended at screen column 25, so its left
    // edge is 25 - 10 = 15. The row stops at 0, the desktop's top.
    EXPECT_EQ(form->Origin, (TPoint{15, 0}));
}

TEST_F(DialogTest, CloseIconAndAltF3CloseANonModalWindow) {
    auto* a = new FormDialog;
    app->InsertWindow(a);
    screen->pushClick(kX + 3, kY);
    run();
    EXPECT_FALSE(Desktop->Contains(a));

    auto* b = new FormDialog;
    app->InsertWindow(b);
    screen->pushKey(kbAltF3);
    run();
    // An empty desktop shows that the second form has gone and that nothing remains of the first.
    EXPECT_EQ(Desktop->Subviews().size(), 0u);
}

}  // namespace
}  // namespace wren_test
