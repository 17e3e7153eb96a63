// The screen as a whole: resizing (larger, smaller than 80x24, tiny), what a keystroke
// changes, ownership of windows and the closing of views from their own handlers.

#include "tv/core/screen.h"

#include <stdexcept>

#include "support/tv_test_app.h"
#include "tv/app/application.h"
#include "tv/app/message_box.h"
#include "tv/widgets/button.h"
#include "tv/widgets/dialog.h"
#include "tv/widgets/input_line.h"
#include "tv/widgets/window.h"

namespace wren_test {
namespace {

using namespace tv;

// A screen that cannot start is the program's to report: Init throws, and nothing is left behind
// (no application, no backend in use), so the program can print its line and end as it sees fit.
TEST(ScreenStart, AFailedStartComesOutOfInitForTheProgramToHandle) {
    // start() fails while size() still answers 80x25, so the screen's size gives Init no reason to
    // stop.
    struct NoScreen : Backend {
        void start() override { throw ScreenStartError("cannot start the screen: test"); }
        TPoint size() const override { return {80, 25}; }
        TEvent nextEvent(std::uint16_t) override { return {}; }
        void flush(const CellBuffer&, const CursorState&) override {}
    };
    // Init() throws inside this constructor, so ~StartingApp never runs; the clean-up has to come
    // from Init() itself or from the TApplication base, whose destructor does run.
    struct StartingApp : TApplication {
        StartingApp() { Init(); }
    };
    InstallBackend(std::make_shared<NoScreen>());
    try {
        StartingApp app;
        ADD_FAILURE() << "the program started without a screen";
    } catch (const ScreenStartError& failed) {
        EXPECT_STREQ(failed.what(), "cannot start the screen: test");
    }
    EXPECT_EQ(Application, nullptr);
    EXPECT_EQ(CurrentBackend(), nullptr);
}

TEST_F(TvTest, ResizeMovesTheStatusLineAndGrowsTheDesktop) {
    auto* dialog = new TDialog(TRect(0, 0, 40, 9), "Centred");
    dialog->Options |= ofCentered;
    app->InsertWindow(dialog);
    screen->pushResize(100, 30);
    run();
    EXPECT_EQ(app->Size, (TPoint{100, 30}));
    // Row 0 is the menu bar and row 29 the status line; the bottom of the bounds is exclusive, so
    // the desktop is rows 1..28.
    EXPECT_EQ(Desktop->GetBounds(), TRect(0, 1, 100, 29));
    EXPECT_EQ(row(29).substr(0, 11), " Alt-X Exit");
    // Counted in characters, because a row's UTF-8 bytes can outnumber its columns.
    EXPECT_EQ(utf8::length(row(0)), 100u);
    // (20, 7) is the centred place on the old 80x23 desktop; centring again on 100x28 would give
    // (30, 9).
    EXPECT_EQ(dialog->Origin, (TPoint{20, 7})) << "windows stay where they are";
}

TEST_F(TvTest, SmallScreensClipAndNothingBreaks) {
    auto* dialog = new TDialog(TRect(0, 0, 40, 9), "Centred");
    dialog->Options |= ofCentered;
    app->InsertWindow(dialog);
    // One size at a time, each with a menu opened and closed at that size.
    std::vector<TPoint> sizes{{60, 20}, {20, 5}, {3, 2}, {1, 1}, {0, 0}, {80, 25}};
    std::size_t next = 0;
    Snapshot small;
    // Runs when the program waits with nothing queued, so the four keys of one size are handled
    // before the next resize goes in. The 20x5 picture is therefore taken after the menu has
    // closed again. Once next reaches the end, nothing more is queued.
    screen->setIdleHook([&](HeadlessBackend& s) {
        if (s.size() == TPoint{20, 5} && small.empty()) small.cells = s.screen();
        if (next == sizes.size()) return;
        s.pushResize(sizes[next].x, sizes[next].y);
        ++next;
        // F10 goes to the bar and Down opens a box; the two Escs back out of both.
        for (std::uint16_t k : {kbF10, kbDown, kbEsc, kbEsc}) s.pushKey(k);
    });
    run();
    EXPECT_EQ(next, sizes.size());
    EXPECT_EQ(app->Size, (TPoint{80, 25}));
    ASSERT_FALSE(small.empty());
    EXPECT_EQ(small.row(4), " Alt-X Exit         ");
    EXPECT_EQ(small.row(0), "  File  Edit  Choose");
    // The message box still opens on a small desktop, clipped.
    screen->pushResize(30, 6);
    // The resize is still queued when MessageBox is called, so the box's own loop handles it.
    // Enter is held back until the screen is 30x6, smaller than the box both ways.
    screen->setIdleHook([](HeadlessBackend& s) {
        if (s.size() == TPoint{30, 6}) s.pushKey(kbEnter);
    });
    EXPECT_EQ(MessageBox("\x03small", mfInformation | mfOKButton), cmOK);
}

TEST_F(TvTest, AKeystrokeChangesOnlyTheCellsItAffects) {
    auto* dialog = new TDialog(TRect(0, 0, 40, 8), "Edit");
    dialog->Insert(new TInputLine(TRect(2, 2, 30, 3), 40));
    app->InsertWindow(dialog);
    // Draws the dialog first; otherwise the first flush after the keystroke would count the
    // dialog's cells too.
    refresh();
    screen->pushText("a");
    std::vector<int> changed;
    // Keeps one count for each wait; the first is the one that follows the keystroke.
    screen->setIdleHook([&](HeadlessBackend& s) { changed.push_back(s.cellsChangedLastFlush()); });
    run();
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.front(), 1) << "one character appeared; the cursor moved without a cell";
}

TEST_F(TvTest, ClosingDeletesTheWindowAndTheAppDeletesTheRest) {
    // A local class cannot use its function's automatic variables, so the counter is static; it is
    // set to 0 below in case the test runs more than once in a process.
    static int alive = 0;
    class Counted : public TWindow {
      public:
        Counted() : TWindow(TRect(0, 0, 30, 10), "w", wnNoNumber) { ++alive; }
        ~Counted() override { --alive; }
    };
    alive = 0;
    auto* a = new Counted;
    app->InsertWindow(a);
    app->InsertWindow(new Counted);
    EXPECT_EQ(alive, 2);
    // Close() takes the window off the desktop but leaves the object in place until run() has
    // handled events, which is why alive drops only after that call.
    a->Close();
    EXPECT_FALSE(Desktop->Contains(a)) << "removed at once";
    run();
    EXPECT_EQ(alive, 1) << "deleted once the event was handled";
    // The second window was never closed, so its deletion here shows that the application owns
    // what is still on the desktop.
    app.reset();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(Desktop, nullptr);
    EXPECT_EQ(Application, nullptr);
}

TEST_F(TvTest, AWindowMayCloseItselfFromItsOwnHandler) {
    constexpr std::uint16_t cmSelfClose = 130;
    class SelfClosing : public TDialog {
      public:
        SelfClosing() : TDialog(TRect(0, 0, 30, 8), "x") {
            Insert(new TButton(TRect(2, 2, 12, 4), "~G~o", cmSelfClose, bfDefault));
        }
        void HandleEvent(TEvent& event) override {
            TDialog::HandleEvent(event);
            if (event.what == evCommand && event.message.command == cmSelfClose) {
                // The window's own method is still running here, and ClearEvent is called on it
                // after Close(). That works because deletion waits until the event has been
                // handled.
                Close();
                ClearEvent(event);
            }
        }
    };
    app->InsertWindow(new SelfClosing);
    screen->pushKey(kbEnter);
    run();
    EXPECT_EQ(Desktop->Subviews().size(), 0u);
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
}

TEST_F(TvTest, AnExceptionInsideAModalRunLeavesNothingBehind) {
    // A run-time stop thrown from inside a dialog or a message box unwinds cleanly: the views
    // are deleted, the desktop holds nothing, and the application can still be destroyed.
    class Throwing : public TDialog {
      public:
        Throwing() : TDialog(TRect(0, 0, 30, 8), "x") {
            Insert(new TButton(TRect(2, 2, 12, 4), "O~K~", cmOK, bfDefault));
        }
        // The check comes before TDialog::HandleEvent, so the exception is thrown before the base
        // class can act on cmOK.
        void HandleEvent(TEvent& event) override {
            if (event.what == evCommand && event.message.command == cmOK) {
                throw std::runtime_error("stop");
            }
            TDialog::HandleEvent(event);
        }
    };
    // Queued beforehand, because ExecuteDialog does not return until its run is over.
    screen->pushKey(kbEnter);
    EXPECT_THROW(app->ExecuteDialog(new Throwing, nullptr), std::runtime_error);
    EXPECT_EQ(Desktop->Subviews().size(), 0u);
    EXPECT_EQ(TView::TopView(), nullptr);
    // This time the exception comes out of the wait for input, not out of a view's handler.
    screen->setIdleHook([](HeadlessBackend&) { throw std::runtime_error("stop"); });
    EXPECT_THROW(MessageBox("x", mfOKButton), std::runtime_error);
    EXPECT_EQ(Desktop->Subviews().size(), 0u);
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
}

TEST_F(TvTest, WindowsDrawTheirFramesByState) {
    auto* back = new TWindow(TRect(0, 0, 30, 6), "Back", 1);
    app->InsertWindow(back);
    auto* front = new TWindow(TRect(10, 3, 40, 9), "Front", 2);
    app->InsertWindow(front);
    refresh();
    // Window coordinates are the desktop's, so y 0 is screen row 1. The unselected frame has
    // single lines, no icons, and its number at column 27 of the frame; the selected one has it at
    // 23, which leaves room for the zoom icon.
    EXPECT_EQ(screen->text(0, 1, 30), "┌─────────── Back ─────────1─┐");
    EXPECT_EQ(screen->text(10, 4, 30), "╔═[■]══════ Front ═════2═[↑]═╗");
    EXPECT_EQ(screen->attrsAt(12, 4, 3), "FiF");
    EXPECT_EQ(screen->text(10, 9, 30), "╚════════════════════════════╝");
    // The front window ends at column 39 and row 9; its shadow lies one row lower and reaches
    // column 41.
    EXPECT_EQ(screen->attrsAt(38, 10, 4), "zzzz") << "the shadow, two columns wide";
    // Alt+1 brings the first window to the front.
    screen->pushKey(kbAlt1);
    run();
    EXPECT_EQ(Desktop->Current, back);
    refresh();
    EXPECT_EQ(screen->text(0, 1, 30), "╔═[■]═══════ Back ═════1═[↑]═╗");
    // Column 29 is the right edge of Back, now drawn over Front; the ten columns after it are what
    // still shows of Front's top line.
    EXPECT_EQ(screen->text(29, 4, 11), "║───────2─┐") << "the other frame is single, behind";
}

TEST_F(TvTest, ZoomFillsTheDesktopAndComesBack) {
    auto* w = new TWindow(TRect(5, 5, 30, 12), "Z", wnNoNumber);
    app->InsertWindow(w);
    EXPECT_TRUE(TView::CommandEnabled(cmZoom));
    TEvent zoom = MakeCommandEvent(cmZoom);
    w->HandleEvent(zoom);
    // GetExtent() is the desktop in its own coordinates, starting at (0, 0), the same ones a
    // window's bounds use.
    EXPECT_EQ(w->GetBounds(), Desktop->GetExtent());
    // Made anew, since a handler clears an event it has used. The second cmZoom has to bring back
    // the bounds from before the first.
    zoom = MakeCommandEvent(cmZoom);
    w->HandleEvent(zoom);
    EXPECT_EQ(w->GetBounds(), TRect(5, 5, 30, 12));
}

}  // namespace
}  // namespace wren_test
