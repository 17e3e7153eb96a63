#include <gtest/gtest.h>

#include "memo_dialog.h"
#include "tv/menus/menu.h"
#include "tv/menus/menu_bar.h"

namespace wren_test {
namespace {

using namespace tv;

class ClipboardTest : public MemoTest {
  protected:
    void SetUp() override {
        withClipboard = true;
        MemoTest::SetUp();
    }

    // The five Edit commands as letters: U, X (cut), C, P, L (clear); '-' when disabled.
    static std::string editCommands() {
        std::string states;
        const std::pair<std::uint16_t, char> commands[] = {
            {cmUndo, 'U'}, {cmCut, 'X'}, {cmCopy, 'C'}, {cmPaste, 'P'}, {cmClear, 'L'}};
        for (const auto& [command, letter] : commands) {
            states += TView::CommandEnabled(command) ? letter : '-';
        }
        return states;
    }
};

TEST_F(ClipboardTest, RoundTripBetweenTwoEditors) {
    setText(memo, "hello world");
    setText(other, "");
    memo->Select();
    run({S(kbRight), S(kbRight), S(kbRight), S(kbRight), S(kbRight), K(kbCtrlIns)});
    EXPECT_EQ(Clipboard->Text(), "hello");
    EXPECT_EQ(text(), "hello world");  // copying leaves the text

    run({K(kbTab), K(kbShiftIns), K(kbShiftIns)});
    EXPECT_EQ(text(other), "hellohello");

    // Cut takes the selection out; paste puts it back elsewhere.
    run({K(kbShiftTab), K(kbCtrlEnd), K(kbCtrlLeft, kbShift), K(kbShiftDel)});
    EXPECT_EQ(text(), "hello ");
    EXPECT_EQ(Clipboard->Text(), "world");
    run({K(kbTab), K(kbCtrlHome), K(kbShiftIns)});
    EXPECT_EQ(text(other), "worldhellohello");
}

TEST_F(ClipboardTest, TheMenuCommandsWorkTheSame) {
    setText(memo, "abc");
    memo->Select();
    run({S(kbEnd)});
    screen->pushCommand(cmCut);
    run();
    EXPECT_EQ(text(), "");
    screen->pushCommand(cmPaste);
    screen->pushCommand(cmPaste);
    run();
    EXPECT_EQ(text(), "abcabc");
    run({S(kbHome)});
    screen->pushCommand(cmCopy);
    screen->pushCommand(cmClear);
    run();
    EXPECT_EQ(text(), "");
    EXPECT_EQ(Clipboard->Text(), "abcabc");
}

TEST_F(ClipboardTest, MultiByteTextSurvivesTheTrip) {
    const std::string text = "gr\xC3\xBC\xC3\x9F\r\n\xE2\x82\xAC \xE9";
    setText(memo, text);
    memo->Select();
    run({K(kbCtrlEnd, kbShift), K(kbCtrlIns), K(kbTab), K(kbShiftIns)});
    EXPECT_EQ(this->text(other), text);
}

TEST_F(ClipboardTest, TheFocusedEditorSetsTheEditCommands) {
    setText(memo, "abc");
    memo->Select();
    run({K(kbEnd)});
    EXPECT_EQ(editCommands(), "-----");  // nothing selected, nothing to paste or undo
    run({S(kbLeft)});
    EXPECT_EQ(editCommands(), "-XC-L");
    run({K(kbCtrlIns)});
    EXPECT_EQ(editCommands(), "-XCPL");
    run({T("z")});
    EXPECT_EQ(editCommands(), "U--P-");
    // Another window becoming the active one takes them away.
    auto* second = new TDialog(TRect(20, 5, 50, 12), "Other");
    second->Insert(new TButton(TRect(2, 2, 12, 4), "O~K~", cmOK, bfDefault));
    app->InsertWindow(second);
    run();
    EXPECT_EQ(editCommands(), "-----");
    dialog->Select();
    run();
    EXPECT_EQ(editCommands(), "U--P-");
}

TEST_F(ClipboardTest, WithoutAClipboardCutCopyAndPasteAreOff) {
    Clipboard = nullptr;
    setText(memo, "abc");
    memo->Select();
    run({S(kbEnd)});
    EXPECT_FALSE(TView::CommandEnabled(cmCut));
    EXPECT_FALSE(TView::CommandEnabled(cmCopy));
    EXPECT_FALSE(TView::CommandEnabled(cmPaste));
    EXPECT_TRUE(TView::CommandEnabled(cmClear));
    run({K(kbShiftDel)});
    EXPECT_EQ(text(), "abc");
}

TEST_F(ClipboardTest, TheClipboardWindowStaysHiddenAndOutOfTheWay) {
    EXPECT_FALSE(clipWindow->GetState(sfVisible));
    EXPECT_FALSE(clipWindow->GetState(sfSelected));
    EXPECT_EQ(screen->findLine("Clipboard"), -1);
    // Window cycling never reaches it, and keys never land in it.
    run({K(kbF6)});
    screen->pushCommand(cmNext);
    screen->pushCommand(cmNext);
    run({T("typed")});
    EXPECT_FALSE(clipWindow->GetState(sfSelected));
    EXPECT_EQ(Clipboard->Text(), "");
    EXPECT_EQ(screen->findLine("Clipboard"), -1);
}

// An application with the standard Edit menu on its menu bar.
class EditMenuApp : public TApplication {
  public:
    void InitMenuBar() override {
        TRect bar = GetExtent();
        bar.b.y = bar.a.y + 1;
        MenuBar = new TMenuBar(
            bar, NewMenu(NewSubMenu("~E~dit", hcNoContext, NewMenu(StdEditMenuItems()))));
    }
};

class EditMenuTest : public ClipboardTest {
  protected:
    std::unique_ptr<TApplication> makeApp() override { return std::make_unique<EditMenuApp>(); }

    // The open Edit menu's items as editCommands() gives the commands: '-' for a dimmed one.
    std::string menuStates() {
        std::string states;
        screen->setIdleHook([&states](HeadlessBackend& backend) {
            if (!states.empty()) return;
            const std::pair<const char*, char> items[] = {
                {"Undo", 'U'}, {"Cut", 'X'}, {"Copy", 'C'}, {"Paste", 'P'}, {"Clear", 'L'}};
            for (const auto& [item, letter] : items) {
                const int y = backend.findLine(item);
                if (y < 0) {
                    states += '?';
                    continue;
                }
                // The column of the item's first letter (the frame's characters are multi-byte).
                const std::string line = backend.line(y);
                int x = 0;
                for (std::size_t i = 0; i < line.find(item); ++i) x += (line[i] & 0xC0) != 0x80;
                states += backend.attrAt(x, y) == 'd' ? '-' : letter;
            }
        });
        // The menu stays open until the input runs out; its closing command then shuts it.
        run({K(kbAltE)});
        screen->setIdleHook(nullptr);
        return states;
    }
};

TEST_F(EditMenuTest, TheMenuShowsWhatTheFocusedMemoCanDo) {
    setText(memo, "abc");
    memo->Select();
    run({K(kbEnd)});
    EXPECT_EQ(menuStates(), "-----");
    run({S(kbHome)});
    EXPECT_EQ(menuStates(), "-XC-L");
    // Choosing Cut from the menu acts on the memo, and Paste becomes available.
    run({K(kbAltE), T("t")});
    EXPECT_EQ(text(), "");
    EXPECT_EQ(Clipboard->Text(), "abc");
    EXPECT_EQ(menuStates(), "U--P-");
    // The menu bar's keys reach the memo as well.
    run({K(kbShiftIns), K(kbShiftIns), K(kbAltBack)});
    EXPECT_EQ(text(), "abc");
}

TEST_F(ClipboardTest, ModifiedEditorsNeverStopTheProgramFromQuitting) {
    run({T("changed"), K(kbCtrlHome, kbShift), K(kbCtrlIns)});
    ASSERT_TRUE(memo->Modified());
    EXPECT_TRUE(app->Valid(cmQuit));
    EXPECT_TRUE(dialog->Valid(cmClose));
}

}  // namespace
}  // namespace wren_test
