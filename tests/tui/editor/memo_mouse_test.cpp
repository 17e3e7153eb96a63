/*
 * Mouse input to the memo is queued on the headless screen and played by run(), then checked
 * through the memo's text, selection or drawn rows. The text has to be set before the events are
 * played. Positions are screen cells, so each test adds a column and row within the text to kLeft
 * and kTop.
 */
#include <gtest/gtest.h>

#include "memo_dialog.h"

namespace wren_test {
namespace {

using namespace tv;

// The first memo's text starts at screen column 2, row 3.
constexpr int kLeft = 2;
constexpr int kTop = 3;

class MemoMouse : public MemoTest {};

TEST_F(MemoMouse, AClickPlacesTheCursor) {
    setText(memo, "first line\r\nsecond \xC3\xA9line");
    screen->pushClick(kLeft + 3, kTop + 1);
    run({T("!")});
    EXPECT_EQ(text(), "first line\r\nsec!ond \xC3\xA9line");
    // Past the end of a line the cursor goes to its end; below the text to the last line.
    screen->pushClick(kLeft + 30, kTop);
    run({T("1")});
    // Column 9 counts characters, not bytes: in the last line the accented letter takes two bytes
    // but fills only column 8, so the 2 lands right after it.
    screen->pushClick(kLeft + 9, kTop + 4);
    run({T("2")});
    // The literal is split before the 2, which would otherwise be read as another hex digit of the
    // escape.
    EXPECT_EQ(text(),
              "first line1\r\nsec!ond \xC3\xA9"
              "2line");
}

TEST_F(MemoMouse, AClickFocusesTheMemo) {
    other->Select();
    screen->pushClick(kLeft + 1, kTop);
    run({T("x")});
    EXPECT_TRUE(memo->GetState(sfFocused));
    EXPECT_EQ(text(), "x");
}

TEST_F(MemoMouse, DraggingSelects) {
    setText(memo, "abcdef\r\nghijkl");
    screen->pushMouse(evMouseDown, kLeft + 1, kTop);
    screen->pushMouse(evMouseMove, kLeft + 3, kTop);
    screen->pushMouse(evMouseMove, kLeft + 2, kTop + 1);
    screen->pushMouse(evMouseUp, kLeft + 2, kTop + 1, 0);
    run();
    EXPECT_EQ(memo->SelectedText(), "bcdef\r\ngh");
    // Shift+click extends the selection from its anchor.
    TEvent extend = MakeMouseEvent(evMouseDown, {kLeft + 4, kTop + 1});
    extend.mouse.controlKeyState = kbShift;
    screen->pushEvent(extend);
    screen->pushMouse(evMouseUp, kLeft + 4, kTop + 1, 0);
    run();
    EXPECT_EQ(memo->SelectedText(), "bcdef\r\nghij");
}

TEST_F(MemoMouse, ADoubleClickSelectsAWord) {
    setText(memo, "one tw\xC3\xB6 three");
    screen->pushClick(kLeft + 5, kTop);
    screen->pushClick(kLeft + 5, kTop, meDoubleClick);
    run();
    EXPECT_EQ(memo->SelectedText(), "tw\xC3\xB6");
}

TEST_F(MemoMouse, TheWheelScrollsTheText) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "row " + std::to_string(i) + "\r\n";
    setText(memo, text);
    TEvent wheel = MakeMouseEvent(evMouseWheel, {kLeft + 1, kTop + 1}, 0);
    wheel.mouse.wheel = mwDown;
    screen->pushEvent(wheel);
    run();
    // One wheel event scrolls three rows, so "row 3" is now drawn first.
    EXPECT_EQ(row(0).substr(0, 5), "row 3");
    wheel.mouse.wheel = mwUp;
    screen->pushEvent(wheel);
    // The first event up goes from 3 back to 0; this second one must stop there.
    screen->pushEvent(wheel);
    run();
    EXPECT_EQ(row(0).substr(0, 5), "row 0");
}

}  // namespace
}  // namespace wren_test
