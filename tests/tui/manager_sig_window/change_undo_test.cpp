#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "manager/messages.h"
#include "sig_window_fixture.h"

// Sigs > Save Changed Sig (F2) and Sigs > Undo Last Change (Alt+U) as the user meets them: the
// frame note while the memo differs, the saves, and where the window stands afterwards. Also what
// the window does after "Add sig" (the focus goes back to the memo) and how it shows a tab.

namespace wren_test {
namespace {

using namespace wrenlist;

const std::vector<std::string> kReloadedBox = {"Corvanel", "The sig database was changed by",
                                               "another program: it was reloaded",
                                               "and your change made again.  Vorbo"};
const std::vector<std::string> kGoneBox = {"Corvanel", "That change cannot be undone:",
                                           "its sig is no longer in the", "sig database.  Vorbo"};

class ChangeAndUndo : public SigWindowTest {
  protected:
    void otherProgramSaves(const Sigs& sigs) {
        writeSigs("OTHER.TMP", sigs);
        std::rename(file("OTHER.TMP").c_str(), file("SIGS.DB").c_str());
    }
    // F8, then Forward `steps` times (the button's command, as a click gives it).
    void thenBrowseTo(int steps) {
        harness.thenKey(tv::kbF8);
        for (int i = 0; i < steps; ++i) harness.thenCommand(cmSigForward);
    }
    void thenSave() { harness.thenKey(tv::kbF2); }
    void thenUndo() { harness.thenKey(tv::kbAltU, tv::kbAltShift); }
    // What the screen shows at this point: the memo's text, the frame note and whether F2 works.
    void thenLook(std::vector<std::string>& seen) {
        harness.then([this, &seen](tv::HeadlessBackend&) {
            seen.push_back(memo() + " @ " + shownNote() +
                           (tv::TView::CommandEnabled(cmSaveChangedSig) ? " F2" : ""));
        });
    }
    std::vector<std::string> boxLines(const std::string& title) const {
        for (const ShownBox& b : harness.boxes)
            if (b.title == title) return b.lines();
        return {};
    }
};

struct ChangeCase {
    const char* name;
    Sigs sigs;
    int shown;                  // browsed to
    std::string typed;          // at the start of the memo; "\b" is Backspace after it
    std::vector<std::string> seen;  // before F2, after F2
    Sigs after;                 // the list and the file
    std::vector<std::string> boxTitles;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kX1199(1199, 'x');
const ChangeCase kChangeCases[] = {
    {"a real change",
     {"A", "B", "C"},
     1,
     "new ",
     {"new B @ 2 of 3, changed F2", "new B @ 2 of 3"},
     {"A", "new B", "C"},
     {}},
    {"typed and taken back: nothing to save",
     {"A", "B", "C"},
     2,
     "x\b",
     {"C @ 3 of 3", "C @ 3 of 3"},
     {"A", "B", "C"},
     {}},
    {"a new line in the first sig",
     {"A", "B"},
     0,
     "above\r",
     {"above\r\nA @ 1 of 2, changed F2", "above\r\nA @ 1 of 2"},
     {"above\r\nA", "B"},
     {}},
    // The memo refuses the 1201st byte with its box; the 1200 that fit are saved.
    {"at most 1200 bytes",
     {"A", kX1199},
     1,
     "yz",
     {"y" + kX1199 + " @ 2 of 2, changed F2", "y" + kX1199 + " @ 2 of 2"},
     {"A", "y" + kX1199},
     {"Error"}},
};

class ChangeCases : public ChangeAndUndo, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeCases, SaveChangedSigStoresTheEditInPlace) {
    const ChangeCase& c = GetParam();
    startWith(c.sigs);
    const ino_t before = dbInode();
    std::vector<std::string> seen;
    thenBrowseTo(c.shown);
    for (char ch : c.typed) {
        if (ch == '\b')
            harness.thenKey(tv::kbBack);
        else if (ch == '\r')
            harness.thenKey(tv::kbEnter);
        else
            harness.thenText(std::string(1, ch));
    }
    thenLook(seen);
    thenSave();
    thenLook(seen);
    app->Run();
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(list(), c.after);
    EXPECT_EQ(db(), records(c.after));
    std::vector<std::string> titles;
    for (const ShownBox& b : harness.boxes) titles.push_back(b.title);
    EXPECT_EQ(titles, c.boxTitles);
    if (c.after == c.sigs) {
        EXPECT_EQ(dbInode(), before) << "an unchanged memo saved";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ChangeCases, ::testing::ValuesIn(kChangeCases),
                         [](const auto& testCase) { return testNameOf(testCase.param.name); });

TEST_F(ChangeAndUndo, StepsAwayDiscardTheEditAndAddModeHasNothingToSave) {
    startWith({"A", "B", "C"});
    std::vector<std::string> seen;
    thenBrowseTo(1);
    harness.thenText("edit ");
    thenLook(seen);
    harness.thenCommand(cmSigForward);
    thenLook(seen);
    harness.thenCommand(cmSigBack);
    thenLook(seen);
    harness.thenText("again ");
    // Sigs > Add Sig on the open window: add mode keeps the text, shows no note and has no F2.
    harness.thenCommand(cmAddSig);
    thenLook(seen);
    app->Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"edit B @ 2 of 3, changed F2", "C @ 3 of 3",
                                              "B @ 2 of 3", "again B @ "}));
    EXPECT_EQ(db(), records({"A", "B", "C"}));
}

TEST_F(ChangeAndUndo, AChangeAfterAnotherProgramsSaveFindsTheSigByItsOldText) {
    startWith({"A", "B", "C"});
    std::vector<std::string> seen;
    thenBrowseTo(1);
    harness.thenText("my ");
    harness.then([this](tv::HeadlessBackend&) { otherProgramSaves({"Z", "A", "B", "C"}); });
    thenSave();
    thenLook(seen);
    app->Run();
    EXPECT_EQ(boxLines("Warning"), kReloadedBox);
    EXPECT_EQ(list(), (Sigs{"Z", "A", "my B", "C"}));
    EXPECT_EQ(db(), records({"Z", "A", "my B", "C"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"my B @ 3 of 4"}));
}

// Each undo saves once and shows where it happened.
TEST_F(ChangeAndUndo, UndoTakesBackAddDeleteChangeAndImportOneAtATime) {
    startWith({"A", "B", "C"});
    write("IMPORT.TXT", "x\n%\ny\n%\n");
    std::vector<std::string> seen;
    std::vector<Sigs> lists;
    const auto thenList = [&] { harness.then([&](tv::HeadlessBackend&) { lists.push_back(list()); }); };
    // Add "new" after C, delete B, change A, import x and y after A.
    harness.thenKey(tv::kbF6);
    harness.thenText("new");
    harness.thenCommand(cmSigAdd);
    thenBrowseTo(1);
    harness.thenCommand(cmSigDelete);  // the box: Enter is Yes; A shown
    harness.thenText("an ");
    thenSave();
    harness.thenKey(tv::kbAltS, tv::kbAltShift);
    harness.thenText("m");
    harness.thenText("IMPORT.TXT");
    harness.thenKey(tv::kbEnter);  // and Enter in the question is Import
    thenList();
    for (int i = 0; i < 4; ++i) {
        thenUndo();
        thenLook(seen);
        thenList();
    }
    harness.then([&](tv::HeadlessBackend&) {
        seen.push_back(tv::TView::CommandEnabled(cmUndoChange) ? "can undo" : "nothing to undo");
    });
    app->Run();
    ASSERT_EQ(lists.size(), 5u);
    EXPECT_EQ(lists[0], (Sigs{"an A", "x", "y", "C", "new"}));
    EXPECT_EQ(lists[1], (Sigs{"an A", "C", "new"}));
    EXPECT_EQ(lists[2], (Sigs{"A", "C", "new"}));
    EXPECT_EQ(lists[3], (Sigs{"A", "B", "C", "new"}));
    EXPECT_EQ(lists[4], (Sigs{"A", "B", "C"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"an A @ 1 of 3", "A @ 1 of 3", "B @ 2 of 4",
                                              "C @ 3 of 3", "nothing to undo"}));
    EXPECT_EQ(db(), records({"A", "B", "C"}));
}

TEST_F(ChangeAndUndo, AfterAnotherProgramsSaveUndoWorksByTextOrSaysTheSigIsGone) {
    startWith({"A", "B"});
    std::vector<std::string> seen;
    harness.thenKey(tv::kbF6);
    harness.thenText("mine");
    harness.thenCommand(cmSigAdd);
    harness.thenText("other");
    harness.thenCommand(cmSigAdd);
    // Another copy put a sig in front and deleted "other".
    harness.then([this](tv::HeadlessBackend&) { otherProgramSaves({"Z", "A", "B", "mine"}); });
    thenUndo();
    thenLook(seen);
    thenUndo();
    thenLook(seen);
    app->Run();
    // The first undo reads the other program's file (its box), then finds its sig gone (a box of
    // its own); the second needs no reload.
    ASSERT_EQ(harness.boxes.size(), 2u);
    EXPECT_EQ(harness.boxes[0].lines(), kReloadedBox);
    EXPECT_EQ(harness.boxes[1].lines(), kGoneBox);
    EXPECT_EQ(list(), (Sigs{"Z", "A", "B"}));
    EXPECT_EQ(db(), records({"Z", "A", "B"}));
    // The window was in add mode with nothing typed: it shows the reloaded list, then B.
    EXPECT_EQ(seen, (std::vector<std::string>{"mine @ 4 of 4", "B @ 3 of 3"}));
}

TEST_F(ChangeAndUndo, UndoIsDimmedUntilAChangeAndAnotherDatabaseForgetsThem) {
    startWith({"A"});
    EXPECT_FALSE(tv::TView::CommandEnabled(cmUndoChange));
    harness.thenKey(tv::kbF6);
    harness.thenText("B");
    harness.thenCommand(cmSigAdd);
    bool afterAdd = false;
    harness.then([&](tv::HeadlessBackend&) { afterAdd = tv::TView::CommandEnabled(cmUndoChange); });
    harness.thenKey(tv::kbF3);
    harness.thenText("OTHER.DB");
    harness.thenKey(tv::kbEnter);
    app->Run();
    EXPECT_TRUE(afterAdd);
    EXPECT_FALSE(tv::TView::CommandEnabled(cmUndoChange));
    EXPECT_EQ(bytes("SIGS.DB"), records({"A", "B"}));
}

// Typing the next sig straight after "Add sig": the letters go into the memo, none presses a
// button ('a' would press Add sig, Space the button in focus).
TEST_F(ChangeAndUndo, AfterAddSigTheNextSigIsTypedIntoTheMemo) {
    startWith({"A"});
    harness.thenKey(tv::kbF6);
    harness.thenText("Carpe diem");
    harness.thenKey(tv::kbTab);
    harness.thenKey(tv::kbEnter);
    harness.thenText("Hasta la vista");
    harness.thenKey(tv::kbTab);
    harness.thenKey(tv::kbEnter);
    app->Run();
    EXPECT_EQ(list(), (Sigs{"A", "Carpe diem", "Hasta la vista"}));
    EXPECT_EQ(memo(), "");
}

struct TabCase {
    const char* name;
    std::string sig;
    std::string row;  // the memo's first row as the screen shows it, blanks at the end cut
};

void PrintTo(const TabCase& c, std::ostream* os) {
    *os << c.name;
}

const TabCase kTabCases[] = {
    {"one tab", "a\tb", "a       b"},
    {"tabs in a row", "\t\tx", "                x"},
    {"text of eight reaches a stop", "12345678\tx", "12345678        x"},
    {"after a wide character", "\xe6\x97\xa5\tx", "\xe6\x97\xa5      x"},
};

class TabCases : public ChangeAndUndo, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabCases, ATabShowsAsBlanksToTheNextMultipleOfEight) {
    const TabCase& c = GetParam();
    startWith({c.sig});
    openToBrowse();
    app->Refresh();
    std::string row = harness.screen().text(1, kMemoTop, 78);
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, c.row);
    // The bytes stay: nothing to save.
    EXPECT_FALSE(window().MemoChanged());
    EXPECT_EQ(memo(), c.sig);
}

INSTANTIATE_TEST_SUITE_P(Table, TabCases, ::testing::ValuesIn(kTabCases),
                         [](const auto& testCase) { return testNameOf(testCase.param.name); });

TEST_F(ChangeAndUndo, TheCursorStepsOverATabAndTypingAfterItKeepsTheStops) {
    startWith({"a\tb\tc"});
    std::string row;
    harness.thenKey(tv::kbF8);
    harness.thenKey(tv::kbRight);
    harness.thenKey(tv::kbRight);
    harness.thenText("Z");
    harness.then([&](tv::HeadlessBackend& b) {
        row = b.text(1, kMemoTop, 78);
        row.erase(row.find_last_not_of(' ') + 1);
    });
    app->Run();
    EXPECT_EQ(memo(), "a\tZb\tc");
    EXPECT_EQ(row, "a       Zb      c");
}

}  // namespace
}  // namespace wren_test
