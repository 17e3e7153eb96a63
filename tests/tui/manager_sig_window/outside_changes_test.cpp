#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "sig_window_fixture.h"

// Changes made while the window is open by other commands: the random choice (F9), another sig
// database and new locations. The window follows them, so that in browse mode Back is enabled
// exactly when SigCurrent has a Prev, Forward when it has a Next, and the memo shows SigCurrent.

namespace wren_test {
namespace {

using namespace wrenlist;

class OutsideChanges : public SigWindowTest {
  protected:
    void seedRandomChoice(std::uint64_t seed) {
        state().options.randomSeed = [seed]() mutable { return seed++; };
    }
};

TEST_F(OutsideChanges, ARandomChoiceWhileBrowsingIsShownWithItsButtons) {
    startWith({"A", "B", "C", "D"});
    seedRandomChoice(7);
    openToBrowse();
    Sigs chosen;
    for (int i = 0; i < 20; ++i) {
        chooseRandomSig();
        const std::string c = current();
        chosen.push_back(c);
        SCOPED_TRACE(c);
        EXPECT_EQ(states(), browseStates());
        EXPECT_EQ(memo(), c);
        EXPECT_EQ(bytes("ACTIVE.SIG"), "-- \r\n" + c + "\r\n\r\nA. Writer\r\n");
    }
    // The draws reached both ends, where the buttons differ most.
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), "A"), chosen.end());
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), "D"), chosen.end());
    expectWindow({{"A", "B", "C", "D"}, current(), current(), states()});
}

TEST_F(OutsideChanges, ARandomChoiceInAddModeMovesOnlyTheInsertionPoint) {
    startWith({"A", "B", "C"});
    openToAdd();
    setMemo("being typed");
    seedRandomChoice(1);
    chooseRandomSig();
    const std::string chosen = current();
    EXPECT_EQ(memo(), "being typed");
    EXPECT_EQ(states(), "A----L");
    window().AddMemoAsSig();
    Sigs expected = {"A", "B", "C"};
    expected.insert(std::find(expected.begin(), expected.end(), chosen) + 1, "being typed");
    expectWindow({expected, "being typed", "", "A----L"});
}

struct DatabaseCase {
    const char* name;
    bool browsing;
    Sigs newSigs;
    Expected expected;
};
void PrintTo(const DatabaseCase& c, std::ostream* os) {
    *os << c.name;
}

// After another database the window shows its current sig (the last one read) in browse mode, and
// an empty memo when the new list is empty (no sig of the old list left on show); in add mode the
// typed text stays and Last follows the list.
const DatabaseCase kDatabaseCases[] = {
    {"BrowsingToSeveral", true, {"X", "Y", "Z"}, {{"X", "Y", "Z"}, "Z", "Z", "-B-DHL"}},
    {"BrowsingToOne", true, {"X"}, {{"X"}, "X", "X", "---DHL"}},
    {"BrowsingToAnEmptyOne", true, {}, {{}, "(none)", "", "------"}},
    {"AddingToSeveral", false, {"X", "Y"}, {{"X", "Y"}, "Y", "typed", "A----L"}},
    {"AddingToAnEmptyOne", false, {}, {{}, "(none)", "typed", "A-----"}},
};

class OutsideDatabaseChange : public OutsideChanges,
                              public ::testing::WithParamInterface<DatabaseCase> {};

TEST_P(OutsideDatabaseChange, TheWindowFollowsTheNewList) {
    const DatabaseCase& c = GetParam();
    startWith({"A", "B", "C"});
    openToBrowse();
    window().StepForward();
    if (!c.browsing) {
        openToAdd();
        setMemo("typed");
    }
    switchDatabase("OTHER.DB", c.newSigs);
    EXPECT_EQ(list(), c.expected.list);
    EXPECT_EQ(current(), c.expected.current);
    EXPECT_EQ(memo(), c.expected.memo);
    EXPECT_EQ(states(), c.expected.states);
    // The old database is not touched.
    EXPECT_EQ(bytes("SIGS.DB"), records({"A", "B", "C"}));

    // The next add goes to the new database.
    openToAdd();
    setMemo("new");
    window().AddMemoAsSig();
    Sigs after = c.newSigs;
    after.push_back("new");
    EXPECT_EQ(bytes("OTHER.DB"), records(after));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutsideDatabaseChange, ::testing::ValuesIn(kDatabaseCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct LocationCase {
    const char* name;
    Sigs sigs;
    bool browsing;
    std::string states;
};
void PrintTo(const LocationCase& c, std::ostream* os) {
    *os << c.name;
}

// A new active sig location enables Choose everywhere; the window keeps it only where there is
// a sig to choose, in browse mode.
const LocationCase kLocationCases[] = {
    {"BrowsingSeveral", {"A", "B"}, true, "--FDHL"},
    {"BrowsingAnEmptyList", {}, true, "------"},
    {"Adding", {"A", "B"}, false, "A----L"},
    {"AddingToAnEmptyList", {}, false, "A-----"},
};

class OutsideLocationChange : public OutsideChanges,
                              public ::testing::WithParamInterface<LocationCase> {};

TEST_P(OutsideLocationChange, ChooseIsEnabledOnlyWithASigToChoose) {
    const LocationCase& c = GetParam();
    startWith(c.sigs, false);
    if (c.browsing) {
        openToBrowse();
    } else {
        openToAdd();
    }
    setActiveSigLocation();
    EXPECT_EQ(states(), c.states);
    if (c.browsing && !c.sigs.empty()) {
        window().ChooseCurrentSig();
        EXPECT_EQ(bytes("ACTIVE.SIG"), "-- \r\nA\r\n\r\nA. Writer\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OutsideLocationChange, ::testing::ValuesIn(kLocationCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Even if a press arrives when its node is gone (the list emptied under the window without a
// refresh), the operation does nothing: no box, no write, nothing followed.
TEST_F(OutsideChanges, OperationsWithNothingToActOnDoNothing) {
    startWith({"A", "B"});
    openToBrowse();
    const ino_t before = dbInode();
    sigdata::FreeSigs(state());
    for (std::uint16_t command : {cmSigBack, cmSigForward, cmSigLast, cmSigDelete, cmSigChoose}) {
        sendToWindow(command);
    }
    EXPECT_TRUE(harness.boxes.empty());
    EXPECT_EQ(dbInode(), before);
    EXPECT_FALSE(std::filesystem::exists(file("ACTIVE.SIG")));
    EXPECT_EQ(current(), "(none)");

    // At the ends of a list the steps have no neighbour to go to.
    switchDatabase("OTHER.DB", {"only"});
    openToBrowse();
    sendToWindow(cmSigBack);
    sendToWindow(cmSigForward);
    expectWindow({{"only"}, "only", "only", "---DHL"});
}

}  // namespace
}  // namespace wren_test
