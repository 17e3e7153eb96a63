// Text handling under the views: UTF-8 with CP437 for stray bytes, "~x~" texts, the cell grid's
// wide characters, static text layout and FormatStr.

#include <gtest/gtest.h>

#include "support/test_names.h"
#include "tv/core/cell_buffer.h"
#include "tv/core/draw_buffer.h"
#include "tv/core/format_str.h"
#include "tv/core/text_layout.h"
#include "tv/core/utf8.h"

namespace {

using namespace tv;

// Each input is decoded once, from offset 0. A byte that starts no valid UTF-8 sequence comes back
// as its CP437 glyph with length 1, so a caller that advances by length skips no byte.
TEST(Utf8, DecodesValidSequencesAndShowsStrayBytesAsCp437) {
    struct Case {
        std::string bytes;
        char32_t ch;
        std::size_t length;
        bool valid;
    };
    // Of a broken sequence only the first byte is taken: C0 80 gives └ with length 1, which leaves
    // the 80 for the next call.
    const Case cases[] = {
        {"A", U'A', 1, true},
        {"é", U'é', 2, true},
        {"€", U'€', 3, true},
        {"😀", U'😀', 4, true},
        {"\xE9", U'Θ', 1, false},          // a Latin-1 byte
        {"\xC3", U'├', 1, false},          // a lead byte at the end
        {"\xC0\x80", U'└', 1, false},      // overlong
        {"\xED\xA0\x80", U'φ', 1, false},  // a surrogate
        {"\x80", U'Ç', 1, false},
        {"\xFF", U' ', 1, false},
    };
    for (const Case& c : cases) {
        const utf8::Decoded d = utf8::decode(c.bytes, 0);
        EXPECT_EQ(d.ch, c.ch) << c.bytes;
        EXPECT_EQ(d.length, c.length) << c.bytes;
        EXPECT_EQ(d.valid, c.valid) << c.bytes;
    }
}

TEST(Utf8, StepsByCharacterBothWays) {
    // The bytes are a at 0, a stray E9 at 1, é at 2-3, € at 4-6 and a lone C3 at 7. E9 could lead
    // three bytes, but the C3 after it is no continuation byte, so E9 stands alone.
    const std::string text =
        "a\xE9"
        "é€\xC3";
    std::vector<std::size_t> forward;
    for (std::size_t p = 0; p < text.size(); p = utf8::next(text, p)) forward.push_back(p);
    EXPECT_EQ(forward, (std::vector<std::size_t>{0, 1, 2, 4, 7}));
    std::vector<std::size_t> backward;
    // Assigning p inside the call records the start at 0 too, before the loop condition ends the
    // walk.
    for (std::size_t p = text.size(); p > 0;) backward.push_back(p = utf8::prev(text, p));
    EXPECT_EQ(backward, (std::vector<std::size_t>{7, 4, 2, 1, 0}));
    EXPECT_EQ(utf8::length(text), 5u);
    // A limit inside a character falls back to that character's start: 3 bytes hold a and é
    // exactly, while 5 would split €, which takes bytes 3 to 5.
    EXPECT_EQ(utf8::truncateBytes("aé€", 3), "aé");
    EXPECT_EQ(utf8::truncateBytes("aé€", 5), "aé");
    EXPECT_EQ(utf8::displayWidth("a日e\u0301"), 4);
}

TEST(DrawBuffer, HotTextAndControlBytes) {
    TDrawBuffer b;
    // The tildes switch between the two attributes and fill no cell, so eight characters give six
    // columns.
    EXPECT_EQ(b.MoveCStr(0, "~F~ile é", Attr::MenuNormal, Attr::MenuHot), 6);
    std::string letters;
    for (int i = 0; i < 6; ++i) letters += attrLetter(b.At(i).attr);
    EXPECT_EQ(letters, "hnnnnn");
    EXPECT_EQ(b.At(5).ch, U'é');
    // Control bytes are drawn, not acted on: 0D, 0A and 09 take one cell each, here cells 1 to 3.
    b.MoveStr(0, "a\r\n\tb", Attr::StaticText);
    EXPECT_EQ(b.At(1).ch, U'♪');
    EXPECT_EQ(b.At(2).ch, U'◙');
    EXPECT_EQ(b.At(3).ch, U'○');
    EXPECT_EQ(CStrLen("~A~dd sig"), 7);
    EXPECT_EQ(HotLetter("C~h~oose"), 'H');
    EXPECT_EQ(HotLetter("plain"), 0);
}

TEST(DrawBuffer, WideCharactersTakeTwoCellsAndAreNeverHalved) {
    TDrawBuffer b;
    EXPECT_EQ(b.MoveStr(0, "日本", Attr::StaticText), 4);
    EXPECT_EQ(b.At(1).ch, 0u);
    TDrawBuffer cut;
    // Three columns have room for 日 and half of 本, so the last column becomes a blank.
    EXPECT_EQ(cut.MoveStr(0, "日本", Attr::StaticText, 3), 3);
    EXPECT_EQ(cut.At(2).ch, U' ');
    TDrawBuffer skipped;
    // Skipping one column cuts 日 in two: its remaining column is a blank, and 本 adds two more,
    // which makes 3.
    EXPECT_EQ(skipped.MoveStr(0, "日本", Attr::StaticText, 10, 1), 3);
    EXPECT_EQ(skipped.At(0).ch, U' ');
    EXPECT_EQ(skipped.At(1).ch, U'本');
}

TEST(CellBuffer, OverwritingHalfAWideCharacterBlanksTheOtherHalf) {
    CellBuffer grid(6, 1);
    grid.put(1, 0, TCell{U'日', 0, Attr::StaticText});
    grid.put(2, 0, TCell{0, 0, Attr::StaticText});
    EXPECT_EQ(grid.rowText(0), " 日   ");
    // Column 2 holds the right half of 日, so column 1 must turn blank as well.
    grid.put(2, 0, TCell{U'x', 0, Attr::StaticText});
    EXPECT_EQ(grid.rowText(0), "  x   ");
    grid.put(3, 0, TCell{U'本', 0, Attr::StaticText});
    grid.put(4, 0, TCell{0, 0, Attr::StaticText});
    grid.put(3, 0, TCell{U'y', 0, Attr::StaticText});
    EXPECT_EQ(grid.rowText(0), "  xy  ");
    // Columns -1 and 6 lie just outside the grid, and puts there change nothing.
    grid.put(-1, 0, TCell{U'z', 0, Attr::StaticText});
    grid.put(6, 0, TCell{U'z', 0, Attr::StaticText});
    EXPECT_EQ(grid.rowText(0), "  xy  ");
}

struct LayoutCase {
    const char* name;
    std::string text;
    int width;
    std::vector<TextRow> rows;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, BreaksLinesAndKeepsCentring) {
    const std::vector<TextRow> rows = LayoutText(GetParam().text, GetParam().width);
    // A wrong row count must stop the test here, because the loop uses i to index the expected
    // rows too.
    ASSERT_EQ(rows.size(), GetParam().rows.size()) << GetParam().name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text, GetParam().rows[i].text) << GetParam().name << " row " << i;
        EXPECT_EQ(rows[i].centred, GetParam().rows[i].centred) << GetParam().name << " row " << i;
    }
}

// A row ends at the last blank that fits, and the blanks at the break are dropped: 31 columns of
// text, two blanks and Vorbo make 38, over the 35 allowed, so Vorbo moves down and stays centred.
// The 03 byte is a literal of its own before f and A because a hex escape would take those letters
// as further digits. At width 0 a row still takes one character, which lets the layout end.
INSTANTIATE_TEST_SUITE_P(
    Texts, Layout,
    ::testing::Values(
        LayoutCase{"38 centred characters wrap at the last blank that fits",
                   "\x03"
                   "file locations must be entered.  Vorbo",
                   35,
                   {{"file locations must be entered.", true}, {"Vorbo", true}}},
        LayoutCase{"a longer line takes two rows",
                   "\x03"
                   "A small keeper of sigs for every mail you send",
                   35,
                   {{"A small keeper of sigs for every", true}, {"mail you send", true}}},
        LayoutCase{"line breaks and the centring mark per line",
                   "\x03one\ntwo\n\x03three",
                   35,
                   {{"one", true}, {"two", false}, {"three", true}}},
        LayoutCase{"CR LF ends a line too", "a\r\nb", 10, {{"a", false}, {"b", false}}},
        LayoutCase{"an empty line stays", "a\n\nb", 10, {{"a", false}, {"", false}, {"b", false}}},
        LayoutCase{"a word longer than the width is cut",
                   "abcdefghij",
                   4,
                   {{"abcd", false}, {"efgh", false}, {"ij", false}}},
        LayoutCase{"a blank just past the edge breaks there",
                   "abcd efgh",
                   4,
                   {{"abcd", false}, {"efgh", false}}},
        LayoutCase{"wide characters count two columns",
                   "日本語 テスト",
                   7,
                   {{"日本語", false}, {"テスト", false}}},
        LayoutCase{"no width at all still ends", "ab", 0, {{"a", false}, {"b", false}}}),
    [](const auto& testCase) { return wren_test::wordsName(testCase.param.name); });

TEST(FormatStr, ReplacesDirectivesInOrder) {
    EXPECT_EQ(FormatStr("ERROR:%d", {std::int32_t{-5}}), "ERROR:-5");
    EXPECT_EQ(FormatStr("%d %s", {std::int32_t{2147483647}, std::string("x")}), "2147483647 x");
    EXPECT_EQ(FormatStr("%s", {std::string("100%d")}), "100%d") << "parameters are not re-read";
    EXPECT_EQ(FormatStr("%d%%", {std::int32_t{50}}), "50%");
    // A directive without a parameter becomes empty text, while an unknown directive or a lone %
    // at the end stays as written.
    EXPECT_EQ(FormatStr("a %d b %s c", {}), "a  b  c");
    EXPECT_EQ(FormatStr("%x %", {std::int32_t{1}}), "%x %");
    EXPECT_EQ(FormatStr("%s", {std::int32_t{7}}), "7");
}

}  // namespace
