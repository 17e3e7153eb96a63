/*
 * Feeds key steps to a focused memo and compares the exact bytes left in it. setText gives each
 * case its start text with the cursor at 0, run plays the steps and text() reads the result.
 * Multi-byte characters, combining marks and CR LF must each act as one step, both for moving and
 * for deleting. Two further tests undo an edit by command and move the focus with Tab.
 */
#include <gtest/gtest.h>

#include "memo_dialog.h"

namespace wren_test {
namespace {

using namespace tv;

std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\r\nL" : "L") + std::to_string(i);
    return text;
}

std::string inserted(std::string text, std::size_t pos, std::string_view what) {
    return text.insert(pos, what);
}

class MemoKeys : public MemoTest {};

TEST_F(MemoKeys, EditingSequencesGiveTheseBytes) {
    struct Case {
        const char* what;
        std::string start;
        std::vector<InputStep> steps;
        std::string expected;
    };
    const Case cases[] = {
        {"Enter inserts CR LF", "", {T("ab"), K(kbEnter), T("c")}, "ab\r\nc"},
        {"Backspace takes a whole character", "", {T("x\xE2\x82\xAC"), K(kbBack)}, "x"},
        {"Left steps over a whole character",
         "a\xC3\xA9",
         {K(kbCtrlEnd), K(kbLeft), T("X")},
         "aX\xC3\xA9"},
        {"Backspace at a line start joins the lines",
         "ab\r\ncd",
         {K(kbDown), K(kbHome), K(kbBack)},
         "abcd"},
        {"Del at a line end joins the lines", "ab\r\ncd", {K(kbEnd), K(kbDel)}, "abcd"},
        {"Home and End",
         "hello\r\nworld",
         {K(kbEnd), T("!"), K(kbDown), K(kbHome), T(">")},
         "hello!\r\n>world"},
        {"Up and Down keep the column",
         "abcdef\r\nxy\r\nabcdef",
         {K(kbEnd), K(kbDown), K(kbDown), T("!")},
         "abcdef\r\nxy\r\nabcdef!"},
        {"Ctrl+Right moves by words",
         "one two three",
         {K(kbCtrlRight), K(kbCtrlRight), T("X")},
         "one two Xthree"},
        {"Ctrl+Left moves by words",
         "one two three",
         {K(kbCtrlEnd), K(kbCtrlLeft), K(kbCtrlLeft), T("X")},
         "one Xtwo three"},
        {"Shift+Ctrl+Right selects, typing replaces",
         "one two",
         {K(kbCtrlRight, kbShift), T("1")},
         "1two"},
        {"Shift+Down selects a line with its break",
         "ab\r\ncd\r\nef",
         {S(kbDown), K(kbDel)},
         "cd\r\nef"},
        {"Ctrl+End and Ctrl+Home",
         "a\r\nb",
         {K(kbCtrlEnd), T("!"), K(kbCtrlHome), T("<")},
         "<a\r\nb!"},
        {"Ctrl+Del clears the selection", "abc", {S(kbRight), S(kbRight), K(kbCtrlDel)}, "c"},
        {"Shift+End then typing", "hello world", {S(kbEnd), T("bye")}, "bye"},
        {"Shift+Left from the end", "hello", {K(kbEnd), S(kbLeft), S(kbLeft), K(kbBack)}, "hel"},
        {"PgDn moves one page less a line",
         lines(12),
         {K(kbPgDn), T("!")},
         inserted(lines(12), 16, "!")},
        {"PgUp comes back",
         lines(12),
         {K(kbPgDn), K(kbPgDn), K(kbPgUp), T("!")},
         inserted(lines(12), 16, "!")},
        {"a stray byte is kept and stepped over as one", "\xE9x", {K(kbRight), K(kbDel)}, "\xE9"},
        {"a combining mark goes with its letter", "e\xCC\x81x", {K(kbRight), K(kbBack)}, "x"},
        {"CR LF is one step", "a\r\nb", {K(kbRight), K(kbRight), T("!")}, "a\r\n!b"},
        {"Alt+Backspace undoes a typing run", "abc", {K(kbCtrlEnd), T("de"), K(kbAltBack)}, "abc"},
        {"Alt+Backspace undoes a deletion", "abc", {S(kbEnd), K(kbDel), K(kbAltBack)}, "abc"},
        {"Tab is not text", "", {T("a"), K(kbTab)}, "a"},
    };
    for (const Case& c : cases) {
        setText(memo, c.start);
        // The Tab case leaves the focus on the other memo, so a case placed after it would type
        // there without this.
        memo->Select();
        run(c.steps);
        EXPECT_EQ(text(), c.expected) << c.what;
    }
}

TEST_F(MemoKeys, CmUndoTakesBackTheLastEditOnly) {
    // Left steps over the whole CR LF, from offset 5 to 3, so X lands right after "one". The undo
    // removes X alone, and with that the command is used up.
    run({T("one"), K(kbEnter), K(kbLeft), T("X")});
    ASSERT_EQ(text(), "oneX\r\n");
    screen->pushCommand(cmUndo);
    run();
    EXPECT_EQ(text(), "one\r\n");
    EXPECT_FALSE(TView::CommandEnabled(cmUndo));
}

TEST_F(MemoKeys, TabMovesTheFocusOn) {
    run({K(kbTab)});
    EXPECT_TRUE(other->GetState(sfFocused));
    run({K(kbTab)});
    EXPECT_TRUE(button->GetState(sfFocused));
    run({K(kbShiftTab), K(kbShiftTab)});
    EXPECT_TRUE(memo->GetState(sfFocused));
}

}  // namespace
}  // namespace wren_test
