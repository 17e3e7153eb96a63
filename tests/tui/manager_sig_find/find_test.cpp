#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/history_ids.h"
#include "sig_window_fixture.h"
#include "tv/widgets/history_list.h"
#include "tv/widgets/input_line.h"

// Find Sig (Ctrl+F) and Find Next (Ctrl+G) as the user meets them: the dialog, where the search
// lands, what the sig window shows then, and the box when nothing holds the text.

namespace wren_test {
namespace {

using namespace wrenlist;

class Find : public SigWindowTest {
  protected:
    // Ctrl+F, the text typed into the dialog's line, Enter.
    void thenFind(const std::string& text) {
        harness.thenKey(tv::kbCtrlF, tv::kbCtrlShift);
        harness.thenText(text);
        harness.thenKey(tv::kbEnter);
    }
    void thenFindNext() { harness.thenKey(tv::kbCtrlG, tv::kbCtrlShift); }
    void thenLook(std::vector<std::string>& into) {
        harness.then([this, &into](tv::HeadlessBackend&) { into.push_back(look()); });
    }
    // The memo's text and the frame's note, as one string: "text @ note".
    std::string look() {
        if (!openWindow()) return "(no window)";
        return memo() + " @ " + shownNote();
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const ShownBox& b : harness.boxes) out.push_back(b.title + ": " + b.text);
        return out;
    }
};

struct FindCase {
    const char* name;
    Sigs sigs;
    bool browseFirst;  // F8 first (the search then starts after the first sig)
    std::string text;
    std::string shown;  // what the window shows afterwards, "(no window)" when none opened
    bool notFound;
};
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

const Sigs kSigs = {"Carpe diem", "Line one\r\nSeize the DAY", "Caf\xC3\xA9 cr\xC3\xA8me",
                    "carpe noctem"};

// After start-up the current sig is the last one read, so a search with no F8 first begins at
// the head.
const FindCase kCases[] = {
    {"AsciiCaseDoesNotMatter", kSigs, false, "SEIZE the day", kSigs[1] + " @ 2 of 4", false},
    {"Utf8ComparesExactly", kSigs, false, "caf\xC3\xA9", kSigs[2] + " @ 3 of 4", false},
    {"Utf8OtherCaseIsNotFound", kSigs, false, "caf\xC3\x89", "(no window)", true},
    {"AcrossALineBreak", kSigs, false, "one seize", kSigs[1] + " @ 2 of 4", false},
    {"StartsAfterTheCurrentSig", kSigs, true, "carpe", kSigs[3] + " @ 4 of 4", false},
    {"WrapsAroundOnce", kSigs, true, "diem", kSigs[0] + " @ 1 of 4", false},
    {"NoMatch", kSigs, false, "ubi sunt", "(no window)", true},
    {"NoMatchWhileBrowsingLeavesTheSigShown", kSigs, true, "ubi sunt", kSigs[0] + " @ 1 of 4",
     true},
};

class FindCases : public Find, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindCases, LandWhereTheyShould) {
    const FindCase& c = GetParam();
    startWith(c.sigs);
    if (c.browseFirst) harness.thenKey(tv::kbF8);
    thenFind(c.text);
    std::vector<std::string> seen;
    thenLook(seen);
    app->Run();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(wren_test::escaped(seen[0]), wren_test::escaped(c.shown));
    if (c.notFound) {
        EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Error: Search string not found."}));
    } else {
        EXPECT_TRUE(harness.boxes.empty());
        EXPECT_EQ(states(), browseStates()) << "browse mode, buttons for the sig found";
    }
    // Finding changes no file.
    EXPECT_EQ(db(), records(c.sigs));
}

INSTANTIATE_TEST_SUITE_P(Table, FindCases, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Find, IsEnabledExactlyWhenTheListHoldsASig) {
    startWith({});
    std::vector<bool> enabled;
    const auto note = [&](tv::HeadlessBackend&) {
        enabled.push_back(tv::TView::CommandEnabled(cmFindSig) &&
                          tv::TView::CommandEnabled(cmFindNext));
        EXPECT_EQ(tv::TView::CommandEnabled(cmFindSig), tv::TView::CommandEnabled(cmFindNext));
    };
    harness.then(note);
    // Ctrl+F on an empty list opens nothing: the Tab below would otherwise go to the dialog.
    harness.thenKey(tv::kbCtrlF, tv::kbCtrlShift);
    harness.then([&](tv::HeadlessBackend&) {
        EXPECT_EQ(dynamic_cast<tv::TDialog*>(tv::TView::TopView()), nullptr);
    });
    // Added with Tab to "Add sig" and Enter; deleted with Alt+D (the box is answered Yes).
    harness.thenKey(tv::kbF6);
    harness.thenText("only");
    harness.thenKey(tv::kbTab);
    harness.thenKey(tv::kbEnter);
    harness.then(note);
    harness.thenKey(tv::kbF8);
    harness.thenKey(tv::kbAltD, tv::kbAltShift);
    harness.then(note);
    app->Run();
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
}

TEST_F(Find, OpensTheWindowOnTheMatchAndFindNextGoesOn) {
    startWith({"x one", "y", "x two", "x three"});
    std::vector<std::string> seen;
    thenFind("x");
    thenLook(seen);
    thenFindNext();
    thenLook(seen);
    thenFindNext();
    thenLook(seen);
    thenFindNext();  // round to the first again
    thenLook(seen);
    app->Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"x one @ 1 of 4", "x two @ 3 of 4",
                                              "x three @ 4 of 4", "x one @ 1 of 4"}));
    EXPECT_EQ(windowCount(), 1);
}

TEST_F(Find, InAddModeKeepsTheTypedTextAndMovesTheInsertionPoint) {
    startWith({"alpha", "beta", "gamma"});
    harness.thenKey(tv::kbF6);
    harness.thenText("being typed");
    thenFind("beta");
    std::vector<std::string> seen;
    thenLook(seen);
    app->Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"being typed @ "}));
    EXPECT_EQ(current(), "beta");
    EXPECT_EQ(states(), "A----L");
    // The next add goes after the sig found.
    window().AddMemoAsSig();
    EXPECT_EQ(list(), (Sigs{"alpha", "beta", "being typed", "gamma"}));
}

TEST_F(Find, FindNextWithNothingSearchedYetAsksFirst) {
    startWith({"alpha", "beta"});
    thenFindNext();
    harness.then([](tv::HeadlessBackend&) {
        auto* d = dynamic_cast<tv::TDialog*>(tv::TView::TopView());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Title, "Find Sig");
    });
    harness.thenText("alp");
    harness.thenKey(tv::kbEnter);
    std::vector<std::string> seen;
    thenLook(seen);
    app->Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"alpha @ 1 of 2"}));
}

TEST_F(Find, TheDialogKeepsItsOwnHistoryAndOffersTheLastText) {
    startWith({"alpha", "beta", "gamma"});
    tv::historyAdd(1, "SIGS.DB");  // a file dialog's list, not the find dialog's
    thenFind("beta");
    thenFind("gamma");
    // The third time the line starts with the last text; Esc leaves it all as it is.
    std::string offered;
    harness.thenKey(tv::kbCtrlF, tv::kbCtrlShift);
    harness.then([&](tv::HeadlessBackend&) {
        auto* d = dynamic_cast<tv::TDialog*>(tv::TView::TopView());
        ASSERT_NE(d, nullptr);
        for (tv::TView* v : d->Subviews())
            if (auto* line = dynamic_cast<tv::TInputLine*>(v)) offered = line->Text();
    });
    harness.thenKey(tv::kbEsc);
    app->Run();
    EXPECT_EQ(offered, "gamma");
    EXPECT_EQ(current(), "gamma");
    ASSERT_EQ(tv::historyCount(kFindHistoryId), 2u);
    EXPECT_EQ(tv::historyStr(kFindHistoryId, 0), "gamma");
    EXPECT_EQ(tv::historyStr(kFindHistoryId, 1), "beta");
    EXPECT_EQ(tv::historyCount(1), 1u);
}

TEST_F(Find, AcrossAMillionSigsTheLastOneIsFoundAndCounted) {
    // Written straight as a file: the fixture's helpers would take long at this size.
    std::string bytes;
    for (int i = 0; i < 1000000; ++i) bytes += "sig " + std::to_string(i) + '\0';
    bytes += std::string("the needle") + '\0';
    write("SIGS.DB", bytes);
    write("EMAIL.INF", "");
    writeConfig("SIGS.DB", "ACTIVE.SIG", "EMAIL.INF");
    start();
    harness.boxes.clear();
    harness.thenKey(tv::kbF8);
    thenFind("NEEDLE");
    std::vector<std::string> seen;
    thenLook(seen);
    app->Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"the needle @ 1,000,001 of 1,000,001"}));
}

}  // namespace
}  // namespace wren_test
