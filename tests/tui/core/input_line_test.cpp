// The input line: editing by character over UTF-8, the byte limit, selection, and sideways
// scrolling so that a long text is all there.

#include "tv/widgets/input_line.h"

#include <cstring>

#include "tv/widgets/dialog.h"
#include "support/tv_test_app.h"

namespace wren_test {
namespace {

using namespace tv;

// A dialog at (0,0) on the desktop holding one input line of 12 columns (10 of text) at
// screen row 3, columns 2..13, and a second line to move the focus to.
class InputLineTest : public TvTest {
  protected:
    void SetUp() override {
        TvTest::SetUp();
        auto* dialog = new TDialog(TRect(0, 0, 40, 8), "Edit");
        line = new TInputLine(TRect(2, 2, 14, 3), 20);
        dialog->Insert(line);
        other = new TInputLine(TRect(2, 4, 14, 5), 20);
        dialog->Insert(other);
        app->InsertWindow(dialog);
    }
    void type(std::initializer_list<TEvent> events) {
        for (const TEvent& e : events) screen->pushEvent(e);
        run();
        refresh();
    }
    std::string shown() const { return screen->text(2, 3, 12); }
    int cursorColumn() const { return screen->cursor().where.x - 2; }

    TInputLine* line;
    TInputLine* other;
};

TEvent key(std::uint16_t code, std::uint8_t state = 0) {
    return MakeKeyEvent(code, state);
}
TEvent chr(const char* utf8) {
    return MakeCharEvent(utf8);
}

TEST_F(InputLineTest, TypingInsertsAndCursorKeysMoveByCharacter) {
    type({chr("a"), chr("é"), chr("c"), key(kbLeft), key(kbLeft), chr("ß"), key(kbEnd), chr("→")});
    EXPECT_EQ(line->Text(), "aßéc→");
    EXPECT_EQ(shown(), " aßéc→      ");
    EXPECT_EQ(cursorColumn(), 6);
    EXPECT_TRUE(screen->cursor().visible);
}

TEST_F(InputLineTest, DeleteAndBackspaceRemoveWholeCharacters) {
    line->SetText("añb€");
    type({key(kbHome), key(kbRight), key(kbDel), key(kbEnd), key(kbBack), key(kbBack)});
    EXPECT_EQ(line->Text(), "a");
    type({key(kbBack), key(kbBack), key(kbDel)});
    EXPECT_EQ(line->Text(), "");
}

TEST_F(InputLineTest, FocusSelectsAllSoTypingReplaces) {
    line->SetText("old text");
    other->Select();
    line->Select();
    type({chr("n"), chr("e"), chr("w")});
    EXPECT_EQ(line->Text(), "new");
}

TEST_F(InputLineTest, ShiftSelectsAndTypingReplacesTheSelection) {
    line->SetText("one two three");
    type({key(kbHome), key(kbCtrlRight), key(kbCtrlRight, kbShift), chr("X")});
    EXPECT_EQ(line->Text(), "one Xthree");
    type({key(kbEnd), key(kbLeft, kbShift), key(kbLeft, kbShift), key(kbDel)});
    EXPECT_EQ(line->Text(), "one Xthr");
    type({key(kbCtrlLeft), key(kbCtrlLeft), key(kbHome, kbShift)});
    EXPECT_EQ(line->SelStart, 0u);
    EXPECT_EQ(line->SelEnd, 0u) << "Ctrl+Left twice went to the start";
}

TEST_F(InputLineTest, SelectionIsShownHighlighted) {
    line->SetText("abc");
    other->Select();
    line->Select();
    refresh();
    EXPECT_EQ(screen->attrsAt(2, 3, 6), "tTTTtt");
}

TEST_F(InputLineTest, TheByteLimitRefusesWhatDoesNotFit) {
    line->SetText("");
    type({key(kbHome)});
    for (int i = 0; i < 19; ++i) screen->pushText("a");
    type({chr("é"), chr("b")});  // é needs two bytes, one is left: refused; b fits
    EXPECT_EQ(line->Text(), std::string(19, 'a') + "b");
    line->SetText(std::string(30, 'z'));
    EXPECT_EQ(line->Text().size(), 20u);
    line->SetText(std::string(19, 'z') + "é");  // cut at a character boundary
    EXPECT_EQ(line->Text(), std::string(19, 'z'));
}

TEST_F(InputLineTest, LongTextScrollsAndShowsArrows) {
    line->SetText("0123456789abcdef");
    refresh();
    // The end is shown, with the cursor after it and an arrow saying there is more on the left.
    EXPECT_EQ(shown(), "◄789abcdef  ");
    EXPECT_EQ(cursorColumn(), 10);
    type({key(kbHome)});
    EXPECT_EQ(shown(), " 0123456789►");
    EXPECT_EQ(cursorColumn(), 1);
    for (int i = 0; i < 11; ++i) screen->pushKey(kbRight);
    type({});
    // The cursor stays in view: after the eleventh character, in the last column.
    EXPECT_EQ(shown(), "◄23456789ab►");
    EXPECT_EQ(cursorColumn(), 10);
    EXPECT_EQ(screen->attrsAt(2, 3, 12), "atttttttttta");
}

TEST_F(InputLineTest, WideCharactersScrollWhole) {
    line->SetText("日本語のテキスト");
    refresh();
    EXPECT_EQ(utf8::displayWidth(shown()), 12);
    type({key(kbHome)});
    EXPECT_EQ(shown(), " 日本語のテ►");
    EXPECT_EQ(cursorColumn(), 1);
    type({key(kbRight), key(kbRight)});
    EXPECT_EQ(cursorColumn(), 5);
}

TEST_F(InputLineTest, MousePlacesTheCursorAndDragSelects) {
    // The text starts at screen column 3: press on the first "l", drag to the "w".
    line->SetText("hello wor");
    screen->pushMouse(evMouseDown, 5, 3);
    screen->pushMouse(evMouseMove, 9, 3);
    screen->pushMouse(evMouseUp, 9, 3, 0);
    type({chr("_")});
    EXPECT_EQ(line->Text(), "he_wor");
    screen->pushMouse(evMouseDown, 5, 3, mbLeftButton, meDoubleClick);
    screen->pushMouse(evMouseUp, 5, 3, 0);
    type({chr("x")});
    EXPECT_EQ(line->Text(), "x") << "a double click selects all";
}

TEST_F(InputLineTest, DataRecordIsTheTextWithItsTerminator) {
    EXPECT_EQ(line->DataSize(), 21u);
    line->SetData("path/to/file");
    char out[21];
    std::memset(out, 'q', sizeof out);
    line->GetData(out);
    EXPECT_STREQ(out, "path/to/file");
    char full[21];
    std::memset(full, 'y', sizeof full);  // no terminator within the limit
    line->SetData(full);
    EXPECT_EQ(line->Text(), std::string(20, 'y'));
}

TEST_F(InputLineTest, OverwriteModeReplacesTheCharacterAtTheCursor) {
    line->SetText("abc");
    type({key(kbHome), key(kbIns), chr("é"), chr("x")});
    EXPECT_EQ(line->Text(), "éxc");
    EXPECT_TRUE(screen->cursor().block);
}

}  // namespace
}  // namespace wren_test
