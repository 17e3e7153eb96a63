// Which view gets a key: the status line first, then the menu bar (pre-process), then the
// focused chain, then the post-process views; broadcasts and the window commands.

#include "tv/widgets/button.h"
#include "tv/widgets/dialog.h"
#include "tv/widgets/input_line.h"
#include "tv/widgets/label.h"
#include "tv/widgets/window.h"
#include "support/tv_test_app.h"

namespace wren_test {
namespace {

using namespace tv;

constexpr std::uint16_t cmFirst = 110;
constexpr std::uint16_t cmSecond = 111;
constexpr std::uint16_t cmFileButton = 112;

// A non-modal dialog with an input line, two buttons and a button whose hot letter is F (the
// menu bar's "~F~ile" too). It answers cmPing and records the button commands it saw.
class PanelDialog : public TDialog {
  public:
    PanelDialog() : TDialog(TRect(0, 0, 40, 10), "Panel") {
        Options |= ofCentered;
        input = new TInputLine(TRect(12, 2, 30, 3), 20);
        Insert(input);
        Insert(new TLabel(TRect(2, 2, 11, 3), "~N~ame:", input));
        first = new TButton(TRect(2, 6, 12, 8), "~O~ne", cmFirst, bfDefault);
        Insert(first);
        second = new TButton(TRect(13, 6, 23, 8), "~T~wo", cmSecond, bfNormal);
        Insert(second);
        Insert(new TButton(TRect(24, 6, 36, 8), "~F~orward", cmFileButton, bfNormal));
    }
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        if (event.what == evBroadcast && event.message.command == cmPing) ClearEvent(event);
        if (event.what == evCommand && event.message.command >= cmFirst &&
            event.message.command <= cmFileButton) {
            seen.push_back(event.message.command);
            ClearEvent(event);
        }
    }
    TInputLine* input;
    TButton* first;
    TButton* second;
    std::vector<std::uint16_t> seen;
};

class RoutingTest : public TvTest {
  protected:
    PanelDialog* openPanel() {
        auto* panel = new PanelDialog;
        app->InsertWindow(panel);
        return panel;
    }
};

TEST_F(RoutingTest, StatusLineBeatsTheMenuBar) {
    // Alt+X is both the status line's key and the Exit item's key: the status line takes it.
    screen->pushKey(kbAltX);
    screen->pushKey(kbF3);
    run();
    EXPECT_TRUE(app->commands.empty());
    EXPECT_FALSE(screen->queueEmpty());
}

TEST_F(RoutingTest, StatusKeyOfADisabledCommandGoesOnToTheMenuBar) {
    // F5 is cmZoom on the status line, never enabled here: the menu bar gets F5.
    TMenuItem* menu = MenuBar->FindItemByKey(kbF3);
    menu->keyCode = kbF5;
    screen->pushKey(kbF5);
    run();
    EXPECT_EQ(app->commands, std::vector<std::uint16_t>{cmOpen});
}

TEST_F(RoutingTest, MenuBarAltKeysBeatTheDialogsButtons) {
    PanelDialog* panel = openPanel();
    screen->pushKey(kbAltF);   // "~F~ile" on the bar, not "~F~orward"
    screen->pushKey(kbEnter);  // Open
    screen->pushKey(kbAltT);   // no bar entry: the dialog's "~T~wo"
    run();
    EXPECT_EQ(app->commands, std::vector<std::uint16_t>{cmOpen});
    EXPECT_EQ(panel->seen, std::vector<std::uint16_t>{cmSecond});
}

TEST_F(RoutingTest, AltKeyOfADisabledBarEntryStillBelongsToTheBar) {
    PanelDialog* panel = openPanel();
    TView::DisableCommand(cmChoose);
    panel->Insert(new TButton(TRect(2, 8, 12, 10), "~C~lose", cmFirst, bfNormal));
    screen->pushKey(kbAltC);
    run();
    EXPECT_TRUE(app->commands.empty());
    EXPECT_TRUE(panel->seen.empty());
}

TEST_F(RoutingTest, HotLetterAloneOnlyWhenTheFocusedViewDoesNotTakeIt) {
    PanelDialog* panel = openPanel();
    // The input line has the focus and takes "t"; after Tab a button has it and "t" presses Two.
    screen->pushText("t");
    screen->pushKey(kbTab);
    screen->pushText("t");
    run();
    EXPECT_EQ(panel->input->Text(), "t");
    EXPECT_EQ(panel->seen, std::vector<std::uint16_t>{cmSecond});
}

TEST_F(RoutingTest, TabOrderIsInsertionOrder) {
    PanelDialog* panel = openPanel();
    std::vector<TView*> order;
    for (int i = 0; i < 5; ++i) {
        order.push_back(panel->Current);
        TEvent tab = MakeKeyEvent(kbTab);
        panel->HandleEvent(tab);
    }
    const std::vector<TView*>& views = panel->Subviews();
    // The label (second in the list) is skipped; the fifth Tab wraps to the input line.
    EXPECT_EQ(order, (std::vector<TView*>{views[0], views[2], views[3], views[4], views[0]}));
    TEvent back = MakeKeyEvent(kbShiftTab);
    panel->HandleEvent(back);
    back = MakeKeyEvent(kbShiftTab);
    panel->HandleEvent(back);
    EXPECT_EQ(panel->Current, views[4]);
}

TEST_F(RoutingTest, LabelHotLetterFocusesItsLink) {
    PanelDialog* panel = openPanel();
    panel->second->Select();
    refresh();
    // The dialog is centred: (20, 7) on screen; the label's text starts at (23, 9).
    EXPECT_EQ(screen->text(23, 9, 5), "Name:");
    EXPECT_EQ(screen->attrsAt(23, 9, 5), "hnnnn");
    TEvent alt = MakeKeyEvent(kbAltN);
    panel->HandleEvent(alt);
    EXPECT_EQ(panel->Current, panel->input);
    refresh();
    EXPECT_EQ(screen->attrsAt(23, 9, 5), "hssss") << "lit while its link has the focus";
    // A click on the label focuses the link too.
    panel->second->Select();
    screen->pushClick(25, 9);
    run();
    EXPECT_EQ(panel->Current, panel->input);
}

TEST_F(RoutingTest, BroadcastReturnsTheAnsweringView) {
    EXPECT_EQ(Message(Desktop, evBroadcast, cmPing, nullptr), nullptr);
    PanelDialog* panel = openPanel();
    EXPECT_EQ(Message(Desktop, evBroadcast, cmPing, nullptr), panel);
    panel->Close();
    EXPECT_EQ(Message(Desktop, evBroadcast, cmPing, nullptr), nullptr);
}

TEST_F(RoutingTest, WindowCommandsEnabledExactlyWhileAWindowIsSelected) {
    const TCommandSet windowCommands{cmNext, cmPrev, cmClose, cmResize};
    auto enabled = [&] {
        int n = 0;
        for (std::uint16_t c : {cmNext, cmPrev, cmClose, cmResize}) n += TView::CommandEnabled(c);
        return n;
    };
    EXPECT_EQ(enabled(), 0);
    EXPECT_FALSE(TView::CommandEnabled(cmZoom));
    PanelDialog* panel = openPanel();
    EXPECT_EQ(enabled(), 4);
    EXPECT_FALSE(TView::CommandEnabled(cmZoom)) << "dialogs cannot be zoomed";
    auto* other = new PanelDialog;
    app->InsertWindow(other);
    EXPECT_EQ(enabled(), 4);
    other->Close();
    EXPECT_EQ(enabled(), 4);
    EXPECT_EQ(Desktop->Current, panel);
    panel->Close();
    EXPECT_EQ(enabled(), 0);
    // A hidden window is never selected.
    auto* hidden = new TWindow(TRect(0, 0, 20, 8), "", wnNoNumber);
    hidden->Hide();
    app->InsertWindow(hidden);
    EXPECT_EQ(enabled(), 0);
    EXPECT_EQ(Desktop->Current, nullptr);
}

TEST_F(RoutingTest, F6GoesToTheMenuBarUnlessAWindowIsOpen) {
    MenuBar->FindItemByKey(kbF3)->keyCode = kbF6;
    screen->pushKey(kbF6);
    screen->setIdleHook([this](HeadlessBackend&) {
        if (app->commands.size() == 1 && !Desktop->Current) {
            openPanel();
            openPanel();
            screen->pushKey(kbF6);
        }
    });
    run();
    EXPECT_EQ(app->commands, std::vector<std::uint16_t>{cmOpen}) << "then F6 was cmNext";
}

TEST_F(RoutingTest, NextAndPrevCycleThroughTheWindows) {
    PanelDialog* a = openPanel();
    PanelDialog* b = openPanel();
    PanelDialog* c = openPanel();
    EXPECT_EQ(Desktop->Current, c);
    std::vector<TView*> seen;
    for (int i = 0; i < 3; ++i) {
        TEvent next = MakeCommandEvent(cmNext);
        Desktop->HandleEvent(next);
        seen.push_back(Desktop->Current);
    }
    EXPECT_EQ(seen, (std::vector<TView*>{a, b, c}));
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        TEvent prev = MakeCommandEvent(cmPrev);
        Desktop->HandleEvent(prev);
        seen.push_back(Desktop->Current);
    }
    EXPECT_EQ(seen, (std::vector<TView*>{b, a, c}));
    EXPECT_EQ(Desktop->Subviews().back(), c) << "the selected window is in front";
}

}  // namespace
}  // namespace wren_test
