/*
 * Checks how measureSig counts a sig's lines and the columns of its widest line, and how SigLimits
 * uses such counts to admit or refuse a text. The cases sit in tables run by loops, with the case
 * name attached to each failure. A limit of 0 means that this dimension is not limited. Each limit
 * case is judged twice, by admits and from the measured shape, so the two ways of counting cannot
 * drift apart.
 */
#include "sigdata/sig_shape.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using sigdata::measureSig;
using sigdata::SigLimits;

struct ShapeCase {
    // Shown only in failure messages, so unlike a GoogleTest test name it may hold blanks and
    // punctuation.
    const char* name;
    std::string text;
    std::size_t lines;
    std::size_t columns;
};

TEST(SigShape, LinesAndColumnsAsATerminalShowsThem) {
    const std::vector<ShapeCase> cases = {
        {"empty", "", 0, 0},
        {"one ASCII line", "Carpe diem", 1, 10},
        {"a trailing CR LF opens no line", "Carpe diem\r\n", 1, 10},
        {"CR LF between lines", "ab\r\ncdef", 2, 4},
        {"a lone CR ends a line", "abc\rde", 2, 3},
        {"a lone LF ends a line", "abc\nde", 2, 3},
        {"LF CR is two line ends", "a\n\rb", 3, 1},
        {"only line ends", "\r\n\r\n", 2, 0},
        {"empty lines count", "a\r\n\r\nb", 3, 1},
        {"the widest line counts", "ab\r\nabcdef\r\nabc", 3, 6},
        {"a tab runs to the next multiple of 8", "\tx", 1, 9},
        {"a tab after 3 columns", "abc\tx", 1, 9},
        {"a tab at column 8 runs to 16", "12345678\tx", 1, 17},
        {"a line ending in a tab", "ab\t", 1, 8},
        {"two-byte UTF-8 is one column", "caf\xc3\xa9", 1, 4},
        {"Greek: 7 characters in 14 bytes",
         "\xce\xb3\xce\xbd\xcf\x89\xce\xb8\xce\xb9\xcf\x83\xce\xb5", 1, 7},
        {"wide East Asian characters take 2", "\xe6\x97\xa5\xe6\x9c\xac", 1, 4},
        {"a full-width form takes 2", "\xef\xbc\xa1", 1, 2},
        {"an emoji takes 2", "\xf0\x9f\x98\x80", 1, 2},
        {"a combining acute takes 0", "e\xcc\x81", 1, 1},
        {"a zero-width space takes 0", "a\xe2\x80\x8b" "b", 1, 2},
        {"a lone continuation byte is one column", "a\x80z", 1, 3},
        {"a cut sequence: each byte one column", "ab\xe6\x97", 1, 4},
        {"an overlong form: each byte one column", "\xc0\x80", 1, 2},
        {"a surrogate: each byte one column", "\xed\xa0\x80", 1, 3},
        {"past U+10FFFF: each byte one column", "\xf4\x90\x80\x80", 1, 4},
        {"a CP437 byte is one column", "\x82t\x82", 1, 3},
        {"control bytes show as one glyph", "a\x01\x1b\x7f" "b", 1, 5},
        {"Ctrl+Z padding shows as glyphs", "ab\x1a\x1a", 1, 4},
        {"a C1 control as UTF-8 is one column", "\xc2\x85", 1, 1},
        {"a wide character then a tab", "\xe6\x97\xa5\t.", 1, 9},
        {"columns of each line start at 0", "\xe6\x97\xa5\xe6\x97\xa5\r\n\tx", 2, 9},
    };
    for (const ShapeCase& c : cases) {
        const sigdata::SigShape shape = measureSig(c.text);
        // EXPECT rather than ASSERT lets the remaining cases run after a failure.
        EXPECT_EQ(shape.lines, c.lines) << c.name;
        EXPECT_EQ(shape.columns, c.columns) << c.name;
    }
}

TEST(SigShape, TheWidthsDoNotDependOnTheLocale) {
    // A program that sets a locale of its own must measure alike.
    const std::string text = "\xe6\x97\xa5\xe6\x9c\xac\xcc\x81";
    const sigdata::SigShape before = measureSig(text);
    const char* old = std::setlocale(LC_ALL, "C");
    EXPECT_EQ(measureSig(text).columns, before.columns);
    std::setlocale(LC_ALL, old ? old : "C");
    // Two wide characters give 2 + 2 columns, and the combining accent adds 0.
    EXPECT_EQ(before.columns, 4u);
}

struct LimitCase {
    const char* name;
    std::string text;
    // Written in the tables as {lines, columns}, so {4, 0} limits only the lines and {} limits
    // nothing.
    SigLimits limits;
    bool admitted;
};

TEST(SigShape, LimitsAdmitWhatFitsAndNothingWider) {
    const std::string fourLines = "one\r\ntwo\r\nthree\r\nfour\r\n";
    const std::string eighty(80, 'x');
    // 79 columns plus a wide character make 81, over the limit of 80. In "abcdefg\tx" the tab goes
    // from 7 to 8 and "x" makes 9, over the limit of 8. The Greek word has 14 bytes but only 7
    // columns, so 12 are enough. Where the long line comes last, the lines before it fit and must
    // not settle the answer.
    const std::vector<LimitCase> cases = {
        {"no limits", std::string(1200, 'x'), {}, true},
        {"lines at the limit", fourLines, {4, 0}, true},
        {"one line too many", fourLines + "five", {4, 0}, false},
        {"a trailing line end is no fifth line", fourLines, {4, 0}, true},
        {"an empty sig fits any limit", "", {1, 1}, true},
        {"columns at the limit", eighty, {0, 80}, true},
        {"one column too many", eighty + "x", {0, 80}, false},
        {"a wide character over the limit by one", std::string(79, 'x') + "\xe6\x97\xa5", {0, 80},
         false},
        {"Greek under a 12-column limit, though 14 bytes",
         "\xce\xb3\xce\xbd\xcf\x89\xce\xb8\xce\xb9\xcf\x83\xce\xb5", {0, 12}, true},
        {"a tab pushes past the limit", "abcdefg\tx", {0, 8}, false},
        {"both limits, both met", "ab\r\ncd", {2, 2}, true},
        {"both limits, lines broken", "ab\r\ncd\r\nef", {2, 2}, false},
        {"both limits, columns broken", "ab\r\ncde", {2, 2}, false},
        {"the long line comes last", "a\r\nb\r\n" + eighty + "x", {3, 80}, false},
        {"a sig of 1201 bytes on one line", std::string(1201, 'y'), {1, 1201}, true},
        {"a sig of 1201 bytes, one column short", std::string(1201, 'y'), {1, 1200}, false},
    };
    for (const LimitCase& c : cases) {
        EXPECT_EQ(c.limits.admits(c.text), c.admitted) << c.name;
        const sigdata::SigShape shape = measureSig(c.text);
        // Works out the answer from the complete measurement. A limit of 0 makes its half true,
        // whatever the shape is.
        const bool byShape = (!c.limits.maxLines || shape.lines <= c.limits.maxLines) &&
                             (!c.limits.maxColumns || shape.columns <= c.limits.maxColumns);
        EXPECT_EQ(byShape, c.admitted) << c.name << ": the early stop must agree with the shape";
    }
}

TEST(SigShape, LimitsNameTheirOptions) {
    // A limit of 0 is left out of the text. When both are set, the lines come first and one blank
    // separates the options.
    EXPECT_EQ((SigLimits{4, 0}).describe(), "--max-lines=4");
    EXPECT_EQ((SigLimits{0, 80}).describe(), "--max-columns=80");
    EXPECT_EQ((SigLimits{4, 80}).describe(), "--max-lines=4 --max-columns=80");
    // Default limits are both 0, which counts as having none.
    EXPECT_FALSE((SigLimits{}).any());
}

}  // namespace
