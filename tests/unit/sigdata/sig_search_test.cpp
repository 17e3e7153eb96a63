/*
 * Checks the text match of sigHolds by itself, then the walk of findAfterCurrent through the list.
 * Two tables of named cases feed parameterized tests, and a few single tests cover an empty list,
 * repeated searches and a long record. A search begins behind SigCurrent, wraps at the end and
 * tries the current sig last. A match becomes SigCurrent, so calling again goes on to the next
 * one, and currentIndex must follow that move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sigdata_fixture.h"

// Finding a sig: what matches what, and where the search goes in the list.

namespace {

struct HoldsCase {
    // Becomes part of the GoogleTest test name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    std::string text;
    std::string needle;
    bool holds;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the bytes of the struct.
void PrintTo(const HoldsCase& c, std::ostream* os) {
    *os << c.name;
}

// For "aab" and "ab", the attempt at index 0 fails on the second "a", and the one at index 1
// succeeds. In "a\r\n\r\nb" each CR LF uses up one blank, so "a b" meets the second break where it
// needs the "b".
const HoldsCase kHoldsCases[] = {
    {"Exact", "Carpe diem", "diem", true},
    {"AsciiCaseEitherWay", "Carpe DIEM", "cArPe diem", true},
    {"NotThere", "Carpe diem", "noctem", false},
    {"LongerThanTheText", "diem", "diem!", false},
    {"AtTheVeryEnd", "Seize the day", "day", true},
    {"EmptyNeedleHoldsNothing", "anything", "", false},
    // Bytes above ASCII compare exactly: no case folding of UTF-8 letters.
    {"Utf8Exact", "Caf\xC3\xA9 cr\xC3\xA8me", "CAF\xC3\xA9", true},
    {"Utf8OtherCase", "Caf\xC3\xA9", "caf\xC3\x89", false},
    {"Utf8NotFoldedToAscii", "Caf\xC3\xA9", "cafe", false},
    {"HighBytesNotTouchedByAsciiFolding", "\xC3\x81", "\xC3\xA1", false},
    // A blank matches a line break of the sig: CR LF as the memo keeps it, or a lone CR or LF.
    {"BlankMatchesCrLf", "first line\r\nsecond line", "line second", true},
    {"BlankMatchesLoneLf", "first\nsecond", "first second", true},
    {"BlankMatchesLoneCr", "first\rsecond", "first second", true},
    {"OneBlankIsOneBreak", "a\r\n\r\nb", "a b", false},
    {"TwoBlanksTwoBreaks", "a\r\n\r\nb", "a  b", true},
    {"ABreakIsNoLetter", "a\r\nb", "ab", false},
    {"BlankStillMatchesBlank", "a b", "a b", true},
    {"BreakAtTheStartOfTheNeedle", "end.\r\nNext", " next", true},
    {"BlankDoesNotSwallowMore", "a \r\nb", "a b", false},
    // A letter after a false start: the scan goes on.
    {"RestartAfterAPartialMatch", "aab", "ab", true},
};

class Holds : public ::testing::TestWithParam<HoldsCase> {};

TEST_P(Holds, Cases) {
    EXPECT_EQ(sigdata::sigHolds(GetParam().text, GetParam().needle), GetParam().holds);
}

// The lambda gives readable test names such as Search/Holds.Cases/Exact in place of running
// numbers.
INSTANTIATE_TEST_SUITE_P(Search, Holds, ::testing::ValuesIn(kHoldsCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class FindAfterCurrent : public wren_test::SigDataTest {
  protected:
    std::string current() const { return state().SigCurrent ? state().SigCurrent->Text : "(none)"; }
    // There is no early exit, so among equal texts the last one becomes current. A text that is
    // not in the list leaves SigCurrent as it was.
    void makeCurrent(const std::string& text) {
        for (sigdata::TSigNode* n = state().SigHead; n; n = n->Next)
            if (text == n->Text) state().SigCurrent = n;
    }
    // Counts from the head as an independent check on currentIndex. Without a current sig the
    // answer is SigCount, one past the last index.
    std::size_t countedIndex() {
        std::size_t i = 0;
        for (const sigdata::TSigNode* n = state().SigHead; n; n = n->Next, ++i)
            if (n == state().SigCurrent) return i;
        return state().SigCount;
    }
};

struct WhereCase {
    const char* name;
    std::string from;  // the current sig before, "" for none
    std::string needle;
    std::string found;  // the current sig after, "(none)" when there is none
    // Needed besides found: "plum" to "plum" is a match on the current sig itself, while "pear" to
    // "pear" is a failed search.
    bool matched;
};
void PrintTo(const WhereCase& c, std::ostream* os) {
    *os << c.name;
}

// The list is: "apple one", "pear", "apple two", "plum", "apple three".
const WhereCase kWhereCases[] = {
    {"StartsAfterTheCurrent", "apple one", "apple", "apple two", true},
    {"SkipsWhatDoesNotHoldIt", "pear", "plum", "plum", true},
    {"WrapsAroundToTheHead", "apple three", "apple", "apple one", true},
    {"WrapsPastTheHead", "plum", "pear", "pear", true},
    {"TheCurrentOneLastWhenOnlyItHoldsIt", "plum", "plum", "plum", true},
    {"NoMatchLeavesTheCurrent", "pear", "banana", "pear", false},
    {"NoCurrentStartsAtTheHead", "", "apple", "apple one", true},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class FindWhere : public FindAfterCurrent, public ::testing::WithParamInterface<WhereCase> {};

TEST_P(FindWhere, Cases) {
    const WhereCase& c = GetParam();
    setTexts({"apple one", "pear", "apple two", "plum", "apple three"});
    // makeCurrent cannot clear SigCurrent: an empty text equals no sig here and would change
    // nothing.
    if (c.from.empty())
        state().SigCurrent = nullptr;
    else
        makeCurrent(c.from);
    const sigdata::TSigNode* match = sigdata::findAfterCurrent(state(), c.needle);
    EXPECT_EQ(match != nullptr, c.matched);
    // After a failed search match is null while SigCurrent may still point to a sig, so the two
    // are compared only on success.
    if (match) {
        EXPECT_EQ(match, state().SigCurrent);
    }
    EXPECT_EQ(current(), c.found.empty() ? "(none)" : c.found);
    EXPECT_EQ(sigdata::currentIndex(state()), countedIndex()) << "the position follows the match";
}

INSTANTIATE_TEST_SUITE_P(Search, FindWhere, ::testing::ValuesIn(kWhereCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FindAfterCurrent, AnEmptyListFindsNothing) {
    EXPECT_EQ(sigdata::findAfterCurrent(state(), "x"), nullptr);
    EXPECT_EQ(state().SigCurrent, nullptr);
}

TEST_F(FindAfterCurrent, RepeatedSearchesVisitEveryMatchInTurn) {
    setTexts({"x1", "y", "x2", "x3", "y"});
    makeCurrent("x1");
    std::vector<std::string> visited;
    // Three sigs match, so the fourth call shows that the search goes round again. From x3 it
    // passes the last "y" and wraps to x1.
    for (int i = 0; i < 4; ++i) {
        sigdata::findAfterCurrent(state(), "X");
        visited.push_back(current());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"x2", "x3", "x1", "x2"}));
}

TEST_F(FindAfterCurrent, ARecordOf1201BytesIsSearchedWhole) {
    // The only "aZ" is at indexes 1199 and 1200, so a text cut to 1200 bytes would not match.
    std::string longText(1200, 'a');
    longText += 'Z';
    setTexts({"short", longText});
    makeCurrent("short");
    EXPECT_NE(sigdata::findAfterCurrent(state(), "aZ"), nullptr);
    EXPECT_EQ(sigdata::currentIndex(state()), 1u);
}

}  // namespace
