/*
 * Exercises a text buffer of fixed byte capacity with a cursor, a selection and one step of undo.
 * Positions are byte offsets, while columns count screen cells, and the tests check that moves and
 * deletions never stop inside a UTF-8 character or a CR LF pair. Most tests set a text, move the
 * cursor or select, edit, and then compare text and cursor. In insert, true as second argument
 * marks typing, which joins into runs for undo; without it the text goes in as a paste.
 */
#include "tv/editor/editor_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

constexpr std::size_t kSigSize = 1200;

TEST(EditorBuffer, EnterTextAndLineBreaks) {
    EditorBuffer buffer(kSigSize);
    EXPECT_TRUE(buffer.insert("ab", true));
    EXPECT_TRUE(buffer.insert("\r\n", true));
    EXPECT_TRUE(buffer.insert("c", true));
    EXPECT_EQ(buffer.text(), "ab\r\nc");
    EXPECT_EQ(buffer.lineCount(), 2);
    EXPECT_EQ(buffer.lineOf(buffer.cursor()), 1);
    EXPECT_EQ(buffer.columnOf(buffer.cursor()), 1);
    EXPECT_TRUE(buffer.modified());
}

TEST(EditorBuffer, CursorStepsOverWholeCharacters) {
    // "é" is two bytes, "€" three, "𝄞" four, CR LF one step, 0xFF a lone byte.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\r\n\xFF";
    EditorBuffer buffer(kSigSize);
    buffer.setText(text);
    std::vector<std::size_t> stops{0};
    // The position moves on inside push_back, so each stop is recorded as it is reached. The steps
    // of 1, 2, 3, 4, 2 and 1 bytes add up to 13.
    for (std::size_t pos = 0; pos < buffer.size();) stops.push_back(pos = buffer.charRight(pos));
    EXPECT_EQ(stops, (std::vector<std::size_t>{0, 1, 3, 6, 10, 12, 13}));
    // Going left from each stop must give the one before it, so both directions agree on where
    // characters begin.
    for (std::size_t i = stops.size() - 1; i > 0; --i) {
        EXPECT_EQ(buffer.charLeft(stops[i]), stops[i - 1]) << "from " << stops[i];
    }
}

TEST(EditorBuffer, BrokenSequencesAreSingleBytes) {
    struct Case {
        std::string text;
        std::vector<std::size_t> stops;
    };
    // A byte that starts no valid sequence is a step of its own, so the cursor can reach and
    // delete it. In the last row the first CR stands alone because another CR follows it, and the
    // pair after it is one step.
    const Case cases[] = {
        {"\xC3", {0, 1}},                // lead byte at the end
        {"\xE2\x82", {0, 1, 2}},         // sequence cut short
        {"\x80\x80", {0, 1, 2}},         // stray continuation bytes
        {"\xC0\xAF", {0, 1, 2}},         // overlong form
        {"\xED\xA0\x80", {0, 1, 2, 3}},  // surrogate
        {"\xC3\xA9\x80", {0, 2, 3}},     // valid pair, then a stray byte
        {"\r\r\n\n", {0, 1, 3, 4}},      // lone CR, CR LF, lone LF
    };
    for (const Case& c : cases) {
        EditorBuffer buffer(kSigSize);
        buffer.setText(c.text);
        std::vector<std::size_t> forward{0};
        for (std::size_t pos = 0; pos < buffer.size();)
            forward.push_back(pos = buffer.charRight(pos));
        EXPECT_EQ(forward, c.stops) << "text of " << c.text.size() << " bytes";
        std::vector<std::size_t> backward{buffer.size()};
        for (std::size_t pos = buffer.size(); pos > 0;)
            backward.insert(backward.begin(), pos = buffer.charLeft(pos));
        EXPECT_EQ(backward, c.stops) << "text of " << c.text.size() << " bytes";
    }
}

TEST(EditorBuffer, MoveToSnapsInsideACharacter) {
    EditorBuffer buffer(kSigSize);
    buffer.setText("x\xE2\x82\xACy\r\nz");
    // The three bytes of the euro sign are 1 to 3, so offset 3 falls back to its start at 1. In
    // the same way 6 falls back to the CR at 5, and 99 is cut to the end of the text.
    buffer.moveTo(3, false);
    EXPECT_EQ(buffer.cursor(), 1u);
    buffer.moveTo(6, false);  // between CR and LF
    EXPECT_EQ(buffer.cursor(), 5u);
    buffer.moveTo(99, false);
    EXPECT_EQ(buffer.cursor(), buffer.size());
}

TEST(EditorBuffer, VerticalMovesKeepTheColumn) {
    EditorBuffer buffer(kSigSize);
    buffer.setText("abcdef\r\nx\r\n\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    buffer.moveTo(4, false);  // column 4 of "abcdef"
    // The short line "x" stops the cursor at its end, but column 4 is remembered, so the next move
    // down reaches it again. There four two-byte characters lie before the cursor: 11 + 8 = 19.
    buffer.moveLines(1, false);
    EXPECT_EQ(buffer.cursor(), 9u);  // end of "x"
    buffer.moveLines(1, false);
    EXPECT_EQ(buffer.columnOf(buffer.cursor()), 4);
    EXPECT_EQ(buffer.cursor(), 11u + 8u);
    buffer.moveLines(1, false);  // no line below: stays
    EXPECT_EQ(buffer.cursor(), 19u);
    // More lines than there are above stops at the first line, still in column 4.
    buffer.moveLines(-5, false);
    EXPECT_EQ(buffer.cursor(), 4u);
}

TEST(EditorBuffer, WideCharactersTakeTwoColumns) {
    EditorBuffer buffer(kSigSize);
    buffer.setText("\xE6\x97\xA5\xE6\x9C\xAC\r\nabcd");  // two wide characters, then "abcd"
    EXPECT_EQ(buffer.columnOf(6), 4);
    buffer.moveTo(11, false);  // column 3 of "abcd"
    buffer.moveLines(-1, false);
    EXPECT_EQ(buffer.cursor(), 3u);  // the second wide character spans column 3
    // Column 4 is the end of the first line, behind two characters of three bytes each.
    EXPECT_EQ(buffer.posAtColumn(0, 4), 6u);
}

TEST(EditorBuffer, WordMoves) {
    EditorBuffer buffer(kSigSize);
    // The literal is split because a hex escape takes as many hex digits as follow, and the "e"
    // would be read as part of \xA9.
    buffer.setText(
        "one, two\r\n  th\xC3\xA9"
        "e");
    std::vector<std::size_t> right{0};
    for (std::size_t pos = 0; pos < buffer.size();) right.push_back(pos = buffer.wordRight(pos));
    // The stops are the start of "two" at 5, the line's end at 8, the next line's start at 10, its
    // first word behind the indent at 12, and the end at 17. Going left visits the same ones.
    EXPECT_EQ(right, (std::vector<std::size_t>{0, 5, 8, 10, 12, 17}));
    std::vector<std::size_t> left{buffer.size()};
    for (std::size_t pos = buffer.size(); pos > 0;) left.push_back(pos = buffer.wordLeft(pos));
    EXPECT_EQ(left, (std::vector<std::size_t>{17, 12, 10, 8, 5, 0}));
}

TEST(EditorBuffer, SelectionIsReplacedByTyping) {
    EditorBuffer buffer(kSigSize);
    buffer.setText("hello world");
    buffer.moveTo(6, false);
    buffer.moveTo(11, true);
    EXPECT_EQ(buffer.selectedText(), "world");
    EXPECT_TRUE(buffer.insert("there", true));
    EXPECT_EQ(buffer.text(), "hello there");
    EXPECT_FALSE(buffer.hasSelection());
    // The selection runs backwards here, from 5 to 0. Backspace removes all of it rather than one
    // character.
    buffer.select(5, 0);
    EXPECT_TRUE(buffer.backspace());
    EXPECT_EQ(buffer.text(), " there");
}

TEST(EditorBuffer, DeleteRemovesWholeCharacters) {
    EditorBuffer buffer(kSigSize);
    buffer.setText("a\xE2\x82\xAC\r\nb");
    buffer.moveTo(1, false);
    EXPECT_TRUE(buffer.deleteForward());
    EXPECT_EQ(buffer.text(), "a\r\nb");
    // The cursor stayed at 1, now before the CR LF, and one deletion takes both bytes and joins
    // the lines.
    EXPECT_TRUE(buffer.deleteForward());
    EXPECT_EQ(buffer.text(), "ab");
    buffer.moveTo(2, false);
    EXPECT_TRUE(buffer.backspace());
    EXPECT_TRUE(buffer.backspace());
    // With nothing left to remove, both deletions return false and change nothing.
    EXPECT_FALSE(buffer.backspace());
    EXPECT_FALSE(buffer.deleteForward());
    EXPECT_EQ(buffer.text(), "");
}

TEST(EditorBuffer, RefusesWhatDoesNotFit) {
    EditorBuffer buffer(kSigSize);
    buffer.setText(std::string(kSigSize - 1, 'x'));
    buffer.moveTo(kSigSize - 1, false);
    EXPECT_FALSE(buffer.insert("\r\n", true));  // two bytes, one free
    // With one byte free, a two-byte character is refused whole rather than cut in half.
    EXPECT_FALSE(buffer.insert("\xC3\xA9"));
    EXPECT_TRUE(buffer.insert("y", true));
    EXPECT_EQ(buffer.size(), kSigSize);
    EXPECT_FALSE(buffer.insert("z", true));
    EXPECT_EQ(buffer.text().back(), 'y');
    // Replacing a selection only needs room for the difference.
    buffer.select(0, 3);
    EXPECT_TRUE(buffer.insert("abc"));
    EXPECT_FALSE(buffer.insert("abcd"));
    buffer.select(0, 3);
    // The buffer is full, and replacing three bytes by four needs one more. The refusal must come
    // before the selection is removed, so text and selection both stay.
    EXPECT_FALSE(buffer.insert("abcd"));
    EXPECT_EQ(buffer.text().substr(0, 3), "abc");
    EXPECT_EQ(buffer.selectedText(), "abc");
}

TEST(EditorBuffer, SetTextCutsToCapacityAndResets) {
    EditorBuffer buffer(4);
    // Gives the buffer a modified text and something to undo, so that the checks below show
    // setText clearing them.
    buffer.insert("ab");
    buffer.setText("123456");
    EXPECT_EQ(buffer.text(), "1234");
    EXPECT_EQ(buffer.cursor(), 0u);
    EXPECT_FALSE(buffer.hasSelection());
    EXPECT_FALSE(buffer.modified());
    EXPECT_FALSE(buffer.canUndo());
}

TEST(EditorBuffer, UndoTakesBackTheLastEdit) {
    struct Step {
        const char* what;
        void (*edit)(EditorBuffer&);
        const char* before;
        const char* after;
    };
    // Each edit must come back with a single undo, however many calls it makes: typing over the
    // selection is a replacement and one more letter, yet one undo restores "ab".
    const Step steps[] = {
        {"a typing run", [](EditorBuffer& b) { b.insert("x", true), b.insert("y", true); }, "ab",
         "abxy"},
        {"a paste", [](EditorBuffer& b) { b.insert("PASTE"); }, "ab", "abPASTE"},
        {"a run of backspaces", [](EditorBuffer& b) { b.backspace(), b.backspace(); }, "ab", ""},
        {"typing over a selection",
         [](EditorBuffer& b) { b.selectAll(), b.insert("n", true), b.insert("o", true); }, "ab",
         "no"},
    };
    for (const Step& step : steps) {
        EditorBuffer buffer(kSigSize);
        buffer.setText(step.before);
        // setText leaves the cursor at 0, and the typing and backspace rows need it at the end.
        buffer.moveTo(buffer.size(), false);
        step.edit(buffer);
        EXPECT_EQ(buffer.text(), step.after) << step.what;
        ASSERT_TRUE(buffer.canUndo()) << step.what;
        buffer.undo();
        EXPECT_EQ(buffer.text(), step.before) << step.what;
        EXPECT_FALSE(buffer.canUndo()) << step.what;
    }
}

TEST(EditorBuffer, MovingEndsATypingRun) {
    EditorBuffer buffer(kSigSize);
    buffer.insert("a", true);
    buffer.insert("b", true);
    buffer.moveTo(0, false);
    buffer.insert("c", true);
    // Takes back just "c". Without the move in between, all three letters would be one run.
    buffer.undo();
    EXPECT_EQ(buffer.text(), "ab");
    EXPECT_EQ(buffer.cursor(), 0u);
}

TEST(EditorBuffer, UndoCanBeSwitchedOff) {
    EditorBuffer buffer(kSigSize);
    buffer.insert("a");
    buffer.setUndoEnabled(false);
    // Switching undo off also gives up the step for "a", which was inserted before. The undo below
    // then leaves the text alone.
    EXPECT_FALSE(buffer.canUndo());
    buffer.insert("b");
    EXPECT_FALSE(buffer.canUndo());
    buffer.undo();
    EXPECT_EQ(buffer.text(), "ab");
}

}  // namespace
}  // namespace tv
