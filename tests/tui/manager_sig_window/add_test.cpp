/*
 * Covers what "Add sig" does to the list, the memo and the window's state. The table cases run a
 * list of steps through perform() and compare the outcome with expectWindow(); the tests after
 * them mostly call the window directly, and the last one sends menu commands through app->Run().
 * The position of the current sig decides where an add lands, while the memo's text decides what
 * is added, and the two can move apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sig_window_fixture.h"

namespace wren_test {
namespace {

// InTheMiddle browses to B, and opening add mode keeps "B" in the memo; "new " goes in at its
// start, so "new B" lands between B and C. In LastThenAddAppends the memo holds "end A" when Last
// makes C current without touching the text, so the new sig follows C.
struct AddCase {
    const char* name;
    Sigs sigs;
    std::vector<WindowStep> steps;
    // In order: the list, the current sig, the memo and the state string. After an add the state
    // ends in L in the cases with two or more sigs, but not with a single one.
    Expected expected;
};
void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

// Each new sig goes directly after SigCurrent and becomes current; the memo is cleared.
const AddCase kAddCases[] = {
    {"ToAnEmptyList",
     {},
     {{Act::OpenAdd}, {Act::Type, "first"}, {Act::Add}},
     {{"first"}, "first", "", "A-----"}},
    {"AfterTheLastSig",
     {"A", "B"},
     {{Act::OpenAdd}, {Act::Type, "new"}, {Act::Add}},
     {{"A", "B", "new"}, "new", "", "A----L"}},
    {"InTheMiddle",
     {"A", "B", "C"},
     {{Act::OpenBrowse}, {Act::Forward}, {Act::OpenAdd}, {Act::Type, "new "}, {Act::Add}},
     {{"A", "B", "new B", "C"}, "new B", "", "A----L"}},
    {"LastThenAddAppends",
     {"A", "B", "C"},
     {{Act::OpenBrowse}, {Act::OpenAdd}, {Act::Type, "end "}, {Act::Last}, {Act::Add}},
     {{"A", "B", "C", "end A"}, "end A", "", "A----L"}},
    {"AnEmptyMemoAddsAnEmptySig",
     {"A"},
     {{Act::OpenAdd}, {Act::Add}},
     {{"A", ""}, "", "", "A----L"}},
    {"SeveralLinesKeepTheirCrLf",
     {"A"},
     {{Act::OpenAdd}, {Act::Type, "line one\r\nline two\r\n"}, {Act::Add}},
     {{"A", "line one\r\nline two\r\n"}, "line one\r\nline two\r\n", "", "A----L"}},
};

class AddSig : public SigWindowTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddSig, InsertsAfterTheCurrentSigAndSaves) {
    const AddCase& c = GetParam();
    startWith(c.sigs);
    perform(c.steps);
    expectWindow(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddSig, ::testing::ValuesIn(kAddCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

using AddSigEdges = SigWindowTest;

// X goes after B and becomes current, so Y follows X and Z follows Y. If B stayed current, the
// list would end up as A, B, Z, Y, X, C.
TEST_F(AddSigEdges, ThreeTypedAddsAfterBGiveABXYZC) {
    startWith({"A", "B", "C"});
    openToBrowse();
    window().StepForward();
    openToAdd();
    for (const char* typed : {"X", "Y", "Z"}) {
        setMemo(typed);
        window().AddMemoAsSig();
    }
    expectWindow({{"A", "B", "X", "Y", "Z", "C"}, "Z", "", "A----L"});
}

TEST_F(AddSigEdges, AMemoOfExactly1200BytesIsAddedWhole) {
    startWith({"A"});
    openToAdd();
    const std::string full(1200, 'q');
    setMemo(full);
    // Stops here if the memo took fewer bytes, since a refused insert would then say nothing about
    // the limit.
    ASSERT_EQ(memo().size(), 1200u);
    // One more byte does not fit: the memo refuses it and keeps its 1200.
    EXPECT_FALSE(wrenlist::SigMemo->InsertText("!", false));
    window().AddMemoAsSig();
    expectWindow({{"A", full}, full, "", "A----L"});
}

TEST_F(AddSigEdges, AMultiLineSigShowsTheSameLinesWhenBrowsedTo) {
    startWith({"A"});
    openToAdd();
    setMemo("one\r\ntwo\r\nthree");
    window().AddMemoAsSig();
    // Browsing starts again at A, so one step forward reaches the sig just added.
    openToBrowse();
    window().StepForward();
    EXPECT_EQ(memo(), "one\r\ntwo\r\nthree");
    // No Run() draws the window here, so the screen must be refreshed before it is read.
    app->Refresh();
    // Six columns are read, so the blanks also show that nothing of the CR LF appears after the
    // word.
    EXPECT_EQ(harness.screen().text(1, kMemoTop, 6), "one   ");
    EXPECT_EQ(harness.screen().text(1, kMemoTop + 1, 6), "two   ");
    EXPECT_EQ(harness.screen().text(1, kMemoTop + 2, 6), "three ");
}

// A record without its NUL holds 1201 bytes: the memo shows the first 1200, the list and the file
// keep all of them.
TEST_F(AddSigEdges, ARecordLongerThanTheMemoShowsItsFirst1200Bytes) {
    const std::string longRecord = std::string(1200, 'x') + "y";
    // Written by hand, because the last record must lack its closing NUL. The config has to name
    // the files before start() reads it.
    write("SIGS.DB", std::string("A") + '\0' + longRecord);
    write("EMAIL.INF", "");
    writeConfig("SIGS.DB", "ACTIVE.SIG", "EMAIL.INF");
    start();
    ASSERT_TRUE(harness.boxes.empty());
    openToBrowse();
    window().StepForward();
    EXPECT_EQ(memo(), std::string(1200, 'x'));
    EXPECT_EQ(current(), longRecord);
    EXPECT_EQ(states(), "-B-DHL");

    // Adding what is shown makes a sig of the 1200 bytes that the memo holds.
    openToAdd();
    // The long record is current, so the shorter copy goes after it and the record itself keeps
    // its 1201 bytes.
    window().AddMemoAsSig();
    EXPECT_EQ(list(), (Sigs{"A", longRecord, std::string(1200, 'x')}));
}

// The openings on a window that is already open.
TEST_F(AddSigEdges, AddSigWhileBrowsingKeepsTheShownSigForEditing) {
    startWith({"A", "B", "C"});
    openToBrowse();
    window().StepForward();
    openToAdd();
    EXPECT_EQ(windowCount(), 1);
    EXPECT_EQ(memo(), "B");
    // Inserted before the "B" kept from browsing. The add makes a new sig after B and leaves B as
    // it was.
    wrenlist::SigMemo->InsertText("edited ", false);
    window().AddMemoAsSig();
    expectWindow({{"A", "B", "edited B", "C"}, "edited B", "", "A----L"});
}

// The typed text is dropped and the first sig shown, so A is both current and in the memo.
TEST_F(AddSigEdges, DisplaySigsInAddModeReplacesTheTypedText) {
    startWith({"A", "B"});
    openToAdd();
    setMemo("typed but not added");
    openToBrowse();
    EXPECT_EQ(windowCount(), 1);
    expectWindow({{"A", "B"}, "A", "A", "--FDHL"});
}

// Both commands run in one Run(), so the second finds the window open already and must show A in
// the same state without opening another.
TEST_F(AddSigEdges, DeleteSigAndDisplaySigsOpenTheSameWindowInTheSameState) {
    startWith({"A", "B"});
    std::vector<std::string> seen;
    for (std::uint16_t command : {wrenlist::cmDeleteSig, wrenlist::cmDisplaySigs}) {
        harness.thenCommand(command);
        harness.then([&](tv::HeadlessBackend&) { seen.push_back(states() + " " + memo()); });
    }
    app->Run();
    EXPECT_EQ(windowCount(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"--FDHL A", "--FDHL A"}));
}

}  // namespace
}  // namespace wren_test
