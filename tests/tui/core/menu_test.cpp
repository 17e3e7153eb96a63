// The menu bar: opening by F10, Alt+letter and the mouse; moving inside; hot letters; key
// codes; disabled items.

#include "support/test_names.h"
#include "support/tv_test_app.h"

namespace wren_test {
namespace {

using namespace tv;

// The screen at the first moment the loop waits (the menu open), then the loop ends.
class MenuTest : public TvTest {
  protected:
    void runAndCapture() {
        screen->setIdleHook([this](HeadlessBackend& s) {
            if (shot.empty()) shot.cells = s.screen();
        });
        run();
    }
    Snapshot shot;
};

TEST_F(MenuTest, BarShowsEntriesWithHotLetters) {
    refresh();
    EXPECT_EQ(row(0).substr(0, 26), "  File  Edit  Choose  Help");
    EXPECT_EQ(screen->attrsAt(0, 0, 26), "nnhnnnnnhnnnnnhnnnnnnnhnnn");
    EXPECT_EQ(row(24).substr(0, 12), " Alt-X Exit ");
    EXPECT_EQ(screen->attrsAt(0, 24, 12), "nhhhhhnnnnnn");
}

TEST_F(MenuTest, F10HighlightsTheFirstEntryAndDownOpensIt) {
    screen->pushKey(kbF10);
    screen->pushKey(kbDown);
    runAndCapture();
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shot.text(0, 1, 18), "░┌───────────────┐");
    EXPECT_EQ(shot.text(0, 2, 18), "░│  Open     F3  │");
    EXPECT_EQ(shot.text(0, 3, 18), "░│  Save     F2  │");
    EXPECT_EQ(shot.text(0, 4, 18), "░├───────────────┤");
    EXPECT_EQ(shot.text(0, 5, 18), "░│  Exit  Alt+X  │");
    EXPECT_EQ(shot.text(0, 6, 20), "░└───────────────┘░░");
    // "File" highlighted on the bar, "Open" in the box; the box casts a shadow.
    EXPECT_EQ(shot.attrs(0, 0, 8), "nsSssssn");
    EXPECT_EQ(shot.attrs(1, 2, 17), "nssSssssssssssssn");
    EXPECT_EQ(shot.attrs(16, 3, 4), "nnzz");
    EXPECT_EQ(shot.attrs(1, 7, 19), "ppzzzzzzzzzzzzzzzzz");
}

struct KeyPath {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::vector<std::uint16_t> expected;  // commands the application saw
};

class MenuKeyPaths : public MenuTest, public ::testing::WithParamInterface<KeyPath> {};

TEST_P(MenuKeyPaths, IssueTheirCommands) {
    for (std::uint16_t k : GetParam().keys) screen->pushKey(k);
    run();
    EXPECT_EQ(app->commands, GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyPaths,
    ::testing::Values(
        KeyPath{"F10 Down Enter", {kbF10, kbDown, kbEnter}, {cmOpen}},
        KeyPath{"F10 Enter Down Enter", {kbF10, kbEnter, kbDown, kbEnter}, {cmSave}},
        KeyPath{
            "Down skips the separator", {kbF10, kbDown, kbDown, kbDown, kbUp, kbEnter}, {cmSave}},
        KeyPath{"Up wraps to the last item", {kbF10, kbDown, kbUp, kbUp, kbEnter}, {cmSave}},
        KeyPath{"Alt+F then hot letter", {kbAltF, 's'}, {cmSave}},
        KeyPath{"hot letter is case-blind", {kbAltF, 'O'}, {cmOpen}},
        KeyPath{"Alt+F, Right moves the dropdown",
                {kbAltF, kbRight, kbRight, kbRight, kbEnter},
                {cmAbout}},
        KeyPath{"Left wraps on the bar", {kbF10, kbLeft, kbDown, kbEnter}, {cmAbout}},
        KeyPath{"bar entry without submenu acts at once", {kbAltC}, {cmChoose}},
        KeyPath{"bar entry chosen by Enter", {kbF10, kbRight, kbRight, kbEnter}, {cmChoose}},
        KeyPath{"hot letter on the bar", {kbF10, 'h', kbEnter}, {cmAbout}},
        KeyPath{"Alt of another entry switches", {kbAltF, kbAltH, kbEnter}, {cmAbout}},
        KeyPath{"Esc closes the dropdown, then the bar", {kbAltF, kbEsc, kbEsc, kbF3}, {cmOpen}},
        KeyPath{
            "key code of an item", {kbF3, kbF2, kbF9, kbAltA}, {cmOpen, cmSave, cmChoose, cmAbout}},
        KeyPath{"key code while the bar is active", {kbF10, kbF2}, {cmSave}},
        KeyPath{"key code of the open dropdown", {kbAltF, kbF2}, {cmSave}},
        KeyPath{"key code of a bar item while a dropdown is open", {kbAltF, kbF9}, {cmChoose}},
        KeyPath{"key code after Esc left the dropdown", {kbAltF, kbEsc, kbF3}, {cmOpen}},
        KeyPath{"Alt key of an item after Esc left the dropdown", {kbAltF, kbEsc, kbAltA}, {cmAbout}},
        KeyPath{"Alt key of an item while a dropdown is open", {kbAltF, kbAltA}, {cmAbout}},
        KeyPath{"Alt key of an entry after Esc left the dropdown", {kbAltF, kbEsc, kbAltH, kbEnter},
                {cmAbout}}),
    [](const auto& testCase) { return wren_test::wordsName(testCase.param.name); });

// A view under the menu that keeps the keys it is given.
class KeyRecorder : public TView {
  public:
    KeyRecorder() : TView(TRect(0, 0, 10, 3)) { Options |= ofSelectable; }
    void HandleEvent(TEvent& event) override {
        if (event.what == evKeyDown) {
            keys.push_back(event.keyDown.keyCode);
            ClearEvent(event);
        }
    }
    std::vector<std::uint16_t> keys;
};

// After Esc from a dropdown the bar stays highlighted, waiting for an arrow, Enter or a letter; an
// Alt key that no entry or item carries leaves the bar and reaches the view, instead of being
// swallowed with nothing on the screen to say why.
TEST_F(MenuTest, AnAltKeyOfNoItemLeavesTheBarForTheViewBelow) {
    auto* view = new KeyRecorder;
    Desktop->Insert(view);
    screen->pushKey(kbAltF);
    screen->pushKey(kbEsc);
    screen->pushKey(kbAltB);
    screen->pushKey('h');  // no longer on the bar: a plain key for the view, not Help
    run();
    ASSERT_EQ(view->keys.size(), 2u);
    EXPECT_EQ(view->keys[0], kbAltB);
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuTest, ExitItemQuitsTheLoop) {
    screen->pushKey(kbAltF);
    screen->pushKey('x');
    screen->pushKey(kbF3);  // never read: the loop has ended
    run();
    EXPECT_TRUE(app->commands.empty());
    EXPECT_FALSE(screen->queueEmpty());
}

TEST_F(MenuTest, DisabledItemsAreDimmedAndCannotBeChosen) {
    TView::DisableCommands({cmSave, cmChoose});
    screen->pushKey(kbAltF);
    screen->pushKey(kbDown);  // skips the disabled Save
    runAndCapture();
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shot.attrs(13, 0, 10), "ddddddddnh");      // "Choose" dimmed on the bar
    EXPECT_EQ(shot.attrs(2, 3, 15), "ddddddddddddddd");  // "Save" dimmed in the box
    EXPECT_EQ(shot.attrs(2, 5, 5), "sssSs");             // the cursor went on to Exit
    EXPECT_TRUE(app->commands.empty());
}

TEST_F(MenuTest, DisabledItemsIgnoreKeysHotLettersAndClicks) {
    TView::DisableCommands({cmSave, cmChoose});
    screen->pushKey(kbF2);  // its key code
    screen->pushKey(kbF9);
    screen->pushKey(kbAltC);  // the disabled bar entry
    screen->pushKey(kbAltF);
    screen->pushKey('s');  // its hot letter
    screen->pushKey(kbEsc);
    screen->pushKey(kbEsc);
    screen->pushClick(16, 0);  // a click on "Choose"
    screen->pushKey(kbF3);
    run();
    EXPECT_EQ(app->commands, std::vector<std::uint16_t>{cmOpen});
}

TEST_F(MenuTest, ReEnablingACommandRedrawsTheMenu) {
    TView::DisableCommand(cmChoose);
    refresh();
    EXPECT_EQ(screen->attrAt(16, 0), 'd');
    TView::EnableCommand(cmChoose);
    refresh();
    EXPECT_EQ(screen->attrAt(16, 0), 'n');
}

TEST_F(MenuTest, MouseClickOnEntryOpensItAndClickOnItemChoosesIt) {
    screen->pushClick(3, 0);  // "File"
    screen->pushClick(5, 3);  // "Save" in the box
    run();
    EXPECT_EQ(app->commands, std::vector<std::uint16_t>{cmSave});
}

TEST_F(MenuTest, MousePressDragAndReleaseChooses) {
    screen->pushMouse(evMouseDown, 3, 0);
    screen->pushMouse(evMouseMove, 4, 2);
    screen->pushMouse(evMouseMove, 4, 3);
    screen->pushMouse(evMouseUp, 4, 3, 0);
    run();
    EXPECT_EQ(app->commands, std::vector<std::uint16_t>{cmSave});
}

TEST_F(MenuTest, MouseOnPlainBarEntryAndClickOutsideCloses) {
    screen->pushClick(16, 0);   // "Choose"
    screen->pushClick(3, 0);    // File opens ...
    screen->pushClick(60, 12);  // ... and a click on the desktop closes it
    screen->pushKey(kbF3);
    run();
    EXPECT_EQ(app->commands, (std::vector<std::uint16_t>{cmChoose, cmOpen}));
}

TEST_F(MenuTest, StatusLineCommandWhileMenuOpenIsHandledAfterIt) {
    screen->pushKey(kbAltF);
    screen->pushKey(kbAltX);  // the status line makes cmQuit of it
    screen->pushKey(kbF3);
    run();
    EXPECT_TRUE(app->commands.empty());
    EXPECT_FALSE(screen->queueEmpty());
}

TEST_F(MenuTest, StatusLineItemsAreClickedAndShowWhenDisabled) {
    // Pressed on "Alt-X Exit", moved off and released: nothing; clicked: the loop ends.
    screen->pushMouse(evMouseDown, 3, 24);
    screen->pushMouse(evMouseMove, 40, 24);
    screen->pushMouse(evMouseUp, 40, 24, 0);
    screen->pushKey(kbF3);
    screen->pushClick(3, 24);
    screen->pushKey(kbF2);
    run();
    EXPECT_EQ(app->commands, std::vector<std::uint16_t>{cmOpen});
    EXPECT_FALSE(screen->queueEmpty()) << "the click ended the loop";

    TView::DisableCommand(cmQuit);
    refresh();
    EXPECT_EQ(screen->attrsAt(0, 24, 13), "ddddddddddddn");
}

TEST_F(MenuTest, StdEditMenuItemsAreTheStandardOnes) {
    TMenuItem* items = StdEditMenuItems();
    struct Expected {
        const char* name;
        const char* param;
        std::uint16_t key, command, help;
    };
    const Expected expected[] = {
        {"~U~ndo", "", kbAltBack, cmUndo, hcUndo},
        {"", "", 0, 0, 0},
        {"Cu~t~", "Shift+Del", kbShiftDel, cmCut, hcCut},
        {"~C~opy", "Ctrl+Ins", kbCtrlIns, cmCopy, hcCopy},
        {"~P~aste", "Shift+Ins", kbShiftIns, cmPaste, hcPaste},
        {"C~l~ear", "Ctrl+Del", kbCtrlDel, cmClear, hcClear},
    };
    TMenuItem* item = items;
    for (const Expected& e : expected) {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->name, e.name);
        EXPECT_EQ(item->param, e.param);
        EXPECT_EQ(item->keyCode, e.key) << e.name;
        EXPECT_EQ(item->command, e.command) << e.name;
        EXPECT_EQ(item->helpCtx, e.help) << e.name;
        item = item->next;
    }
    EXPECT_EQ(item, nullptr);
    DisposeMenu(NewMenu(items));
}

}  // namespace
}  // namespace wren_test
